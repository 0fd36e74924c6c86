// Tests of toolkit/gadgets.cpp on the host's GadTools, through the recorder over it, and a
// recording intuition.library: the list states, lookups by ID, attaching and its message, the
// description every builder fills, and each builder's kind, flags and tags as the platform
// receives them.
#include "toolkit/gadgets.h"

#include "tests/support/interface_swap.h"
#include "tests/support/recording_gadtools.h"
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <intuition/gadgetclass.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The test is linked with free wrapped (-Wl,--wrap=free), so that it sees which blocks the
// toolkit gives back to the C library.
std::vector<void *> *FreedBlocks; // recorded while set

extern "C" void __real_free(void *block);
extern "C" void __wrap_free(void *block) {
    if (FreedBlocks != nullptr && block != nullptr) {
        FreedBlocks->push_back(block);
    }
    __real_free(block);
}

namespace {

using recording_gadtools::Creations;

// One tag a builder is expected to pass: a number compared as it is, or a text compared by
// content (its address is the builder's own).
struct ExpectedTag {
    Tag tag;
    uintptr_t value;
    const char *text = nullptr;
};
using ExpectedTags = std::vector<ExpectedTag>;

ExpectedTag TextTag(Tag tag, const char *text) {
    return {tag, 0, text};
}

// What the fake intuition was asked: the window is none of the host's, so this is all it does.
struct Attached {
    std::vector<std::pair<struct Window *, struct Gadget *>> added;
    std::vector<std::pair<struct Gadget *, struct Window *>> refreshed;
};
Attached *Rec;

UWORD FakeAddGList(struct Window *window, struct Gadget *gadget, UWORD position, WORD count,
                   struct Requester *requester) {
    EXPECT_EQ(position, 0);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(requester, nullptr);
    Rec->added.emplace_back(window, gadget);
    return 0;
}

void FakeRefreshGList(struct Gadget *gadget, struct Window *window, struct Requester *requester,
                      WORD count) {
    EXPECT_EQ(requester, nullptr);
    EXPECT_EQ(count, -1);
    Rec->refreshed.emplace_back(gadget, window);
}

class GadgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Rec = &attached_;
        recording_gadtools::Install();
        intuition_.AddGList = FakeAddGList;
        intuition_.RefreshGList = FakeRefreshGList;
        LockedScreen = &screen_;
        ClearGadgetLists();
        WindowTable.windows[0] = &window_;
    }
    // The gadgets go before the visual informations they were made with.
    void TearDown() override {
        for (int32_t list = 0; list < 1000; ++list) {
            FreeGadgetList(list);
        }
        ReleaseGadgetResources();
        recording_gadtools::Uninstall();
        LockedScreen = nullptr;
        WindowTable.windows[0] = nullptr;
        Rec = nullptr;
    }

    Attached attached_;
    struct IntuitionIFace intuition_ {};
    testing_support::InterfaceSwap<IntuitionIFace> intuitionSwap_{IIntuition, &intuition_};
    struct Screen screen_ {};
    struct Window window_ {};
};

const char *const Labels[] = {"Off", "On", nullptr};

std::string AttachOutput(int32_t list, int32_t slot) {
    testing::internal::CaptureStdout();
    AttachGadgetList(list, slot);
    return testing::internal::GetCapturedStdout();
}

TEST_F(GadgetsTest, FillNewGadgetZeroesTheDescriptionAndCutsEachFieldTo16Bits) {
    NewGadgetSpec description;
    memset(&description, 0xA5, sizeof description);
    FillNewGadget(&description, 0x12345, 70000, -1, 0x10014, 20);
    EXPECT_EQ(description.ng_LeftEdge, 70000 - 65536);
    EXPECT_EQ(description.ng_TopEdge, -1);
    EXPECT_EQ(description.ng_Width, 0x14);
    EXPECT_EQ(description.ng_Height, 20);
    EXPECT_EQ(description.ng_GadgetID, 0x2345);
    EXPECT_NE(description.ng_VisualInfo, nullptr);
    EXPECT_EQ(description.ng_GadgetText, nullptr);
    EXPECT_EQ(description.ng_TextAttr, nullptr);
    EXPECT_EQ(description.ng_UserData, nullptr);
    EXPECT_EQ(description.ng_Flags, 0u);
    EXPECT_EQ(recording_gadtools::VisualInfoScreens(), std::vector<Screen *>{&screen_});
}

// Every builder's call as the platform receives it, in the order of the tags; the builders that
// take the gadget to follow are given the context of a chain of their own.
TEST_F(GadgetsTest, EachBuilderHandsThePlatformItsKindFlagsAndTags) {
    struct List labels {};
    IExec->NewList(&labels);
    struct Gadget *chain = nullptr;
    struct Gadget *previous = IGadTools->CreateContext(&chain);
    struct Row {
        const char *name;
        std::function<void()> build;
        ULONG kind;
        const char *label;
        ULONG flags;
        ExpectedTags tags;
    };
    auto P = [](auto value) { return reinterpret_cast<uintptr_t>(value); };
    // clang-format off
    const Row rows[] = {
        // name         the builder's call                                                              kind           label       flags                          tags, in order
        {"button",       [] { AddButtonGadget(1, 9, 10, 20, 80, 20, "Logo"); },                          BUTTON_KIND,   "Logo",     0,                             {}},
        {"cycle",        [] { AddCycleGadget(1, 2, 10, 20, 90, 20, "Bar size", Labels, 1); },            CYCLE_KIND,    "Bar size", NG_HIGHLABEL,                  {{GTCY_Labels, P(Labels)}, {GTCY_Active, 1}}},
        {"integer",      [] { AddIntegerGadget(1, 11, 10, 20, 90, 20, "Stack", 4096); },                 INTEGER_KIND,  "Stack",    0,                             {{GTIN_Number, 4096}, {GTIN_MaxChars, 10}}},
        {"string",       [] { AddStringGadget(1, 10, 10, 20, 200, 20, "", 200, "ENV:x"); },              STRING_KIND,   "",         0,                             {{GTST_MaxChars, 200}, TextTag(GTST_String, "ENV:x")}},
        {"text",         [] { AddTextGadget(1, 3, 10, 20, 90, 20, "Title"); },                           TEXT_KIND,     "Title",    PLACETEXT_IN | NG_HIGHLABEL,   {}},
        {"checkbox",     [] { AddCheckboxGadget(1, 4, 10, 20, 26, 11, "Tick"); },                        CHECKBOX_KIND, "Tick",     0,                             {{GTCB_Scaled, TRUE}}},
        {"scroller",     [] { AddScrollerGadget(1, 5, 10, 20, 18, 100, "Bar", LORIENT_VERT, 5, 20, 3); }, SCROLLER_KIND, "Bar",     0,                             {{GTSC_Top, 3}, {GTSC_Total, 20}, {GTSC_Visible, 5}, {GTSC_Arrows, 13}, {GA_Immediate, TRUE}, {GA_RelVerify, TRUE}, {PGA_Freedom, LORIENT_VERT}}},
        {"slider",       [&] { MakeSliderGadget(6, previous, 10, 20, 100, 12, -5, 50, 7); },             SLIDER_KIND,   nullptr,    0,                             {{GTSL_Min, static_cast<uintptr_t>(-5)}, {GTSL_Max, 50}, {GTSL_Level, 7}, TextTag(GTSL_LevelFormat, "%2ld"), {GTSL_LevelPlace, PLACETEXT_LEFT}, {GTSL_MaxLevelLen, 2}, {GA_Immediate, TRUE}, {GA_RelVerify, TRUE}}},
        {"number",       [&] { MakeNumberGadget(7, previous, 10, 20, 80, 14, "Pi"); },                   NUMBER_KIND,   "Pi",       0,                             {{GTNM_Number, 314159}}},
        {"mx",           [&] { MakeMxGadget(8, previous, 10, 20, 17, 9, Labels); },                      MX_KIND,       nullptr,    0,                             {{GTMX_Labels, P(Labels)}, {GTMX_Active, 0}, {GTMX_Spacing, 4}}},
        {"chain string", [&] { MakeStringGadget(12, previous, 10, 20, 100, 14, "Name"); },               STRING_KIND,   "Name",     0,                             {{GTST_MaxChars, 50}}},
        {"listview",     [&] { MakeListviewGadget(13, previous, 10, 20, 120, 60, "Files", &labels); },   LISTVIEW_KIND, "Files",    PLACETEXT_LEFT | NG_HIGHLABEL, {{GTLV_Labels, P(&labels)}, {GTLV_Top, 1}, {LAYOUTA_Spacing, 1}, {GTLV_Selected, 3}, {GTLV_ScrollWidth, 18}}},
        {"palette",      [&] { MakePaletteGadget(14, previous, 10, 20, 80, 40, "Pen"); },                PALETTE_KIND,  "Pen",      NG_HIGHLABEL,                  {{GTPA_Depth, 0}, {GTPA_Color, 1}, {GTPA_ColorOffset, 0}, {GTPA_IndicatorHeight, 15}}},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = Creations().size();
        row.build();
        ASSERT_EQ(Creations().size(), before + 1);
        const recording_gadtools::Creation &call = Creations().back();
        EXPECT_NE(call.gadget, nullptr) << "the host's GadTools took it";
        EXPECT_EQ(call.kind, row.kind);
        EXPECT_EQ(call.description.ng_Flags, row.flags);
        if (row.label == nullptr) {
            EXPECT_EQ(call.description.ng_GadgetText, nullptr);
        } else {
            ASSERT_NE(call.description.ng_GadgetText, nullptr);
            EXPECT_STREQ(call.description.ng_GadgetText, row.label);
        }
        ASSERT_EQ(call.tags.size(), row.tags.size());
        for (size_t i = 0; i < row.tags.size(); ++i) {
            const ExpectedTag &expected = row.tags[i];
            EXPECT_EQ(call.tags[i].ti_Tag, expected.tag) << "tag " << i;
            if (expected.text == nullptr) {
                EXPECT_EQ(call.tags[i].ti_Data, expected.value) << "tag " << i;
            } else {
                const char *text = reinterpret_cast<const char *>(call.tags[i].ti_Data);
                ASSERT_NE(text, nullptr) << "tag " << i;
                EXPECT_STREQ(text, expected.text) << "tag " << i;
            }
        }
        if (row.kind == SLIDER_KIND || row.kind == MX_KIND || row.kind == NUMBER_KIND) {
            EXPECT_EQ(call.previous, previous);
        }
    }
    IGadTools->FreeGadgets(chain);

    AddFixedButton(1, 30, 40, 77);
    const struct NewGadget &fixed = Creations().back().description;
    EXPECT_EQ(fixed.ng_Width, 70);
    EXPECT_EQ(fixed.ng_Height, 30);
    EXPECT_EQ(fixed.ng_LeftEdge, 30);
    EXPECT_EQ(fixed.ng_TopEdge, 40);
    EXPECT_EQ(fixed.ng_GadgetID, 77);
    EXPECT_NE(fixed.ng_GadgetText, nullptr);
    EXPECT_EQ(Creations().back().kind, static_cast<ULONG>(BUTTON_KIND));
}

TEST_F(GadgetsTest, ListBuildersStartTheListOnceAndLinkEachGadgetAfterTheLast) {
    AddButtonGadget(1, 201, 10, 240, 90, 20, "Save");
    AddButtonGadget(1, 202, 105, 240, 90, 20, "Use");
    EXPECT_EQ(recording_gadtools::ContextsMade(), 1);
    ASSERT_EQ(Creations().size(), 2u);
    EXPECT_EQ(Creations()[0].previous, GadgetListTable.head[1]);
    EXPECT_EQ(Creations()[1].previous, GadgetListTable.head[1]->NextGadget);
    EXPECT_EQ(GadgetListTable.last[1]->GadgetID, 202);

    EXPECT_EQ(AttachOutput(1, 0), "");
    ASSERT_EQ(attached_.added.size(), 1u);
    EXPECT_EQ(attached_.added[0].first, &window_);
    EXPECT_EQ(attached_.added[0].second, GadgetListTable.head[1]);
    ASSERT_EQ(attached_.refreshed.size(), 1u);
    EXPECT_EQ(attached_.refreshed[0].first, GadgetListTable.head[1]);
    EXPECT_EQ(attached_.refreshed[0].second, &window_);

    struct Gadget *head = GadgetListTable.head[1];
    FreeGadgetList(1);
    EXPECT_EQ(recording_gadtools::FreedChains(), std::vector<Gadget *>{head});
    EXPECT_EQ(GadgetListTable.head[1], nullptr);
    EXPECT_EQ(GadgetListTable.last[1], nullptr);
    FreeGadgetList(1);
    EXPECT_EQ(recording_gadtools::FreedChains().size(), 1u)
        << "a list that is not started is left alone";

    AddButtonGadget(1, 203, 200, 240, 90, 20, "Cancell");
    EXPECT_EQ(recording_gadtools::ContextsMade(), 2)
        << "building after a free starts a new context";
    EXPECT_NE(GadgetListTable.last[1], nullptr);
}

TEST_F(GadgetsTest, FindGadgetWalksTheChainFromTheHeadAndNeverMatchesIdZero) {
    EXPECT_EQ(FindGadget(1, 4), nullptr) << "a list that is not started";
    AddButtonGadget(1, 0, 0, 0, 10, 10, "Zero");
    AddButtonGadget(1, 4, 0, 0, 10, 10, "First");
    AddButtonGadget(1, 4, 0, 0, 10, 10, "Second");
    AddButtonGadget(1, 0xFFFF, 0, 0, 10, 10, "Top");
    struct Gadget *first = GadgetListTable.head[1]->NextGadget->NextGadget;
    struct Row {
        int32_t id;
        struct Gadget *expected;
    };
    const Row rows[] = {
        {0, nullptr},       {4, first},    {5, nullptr}, {0xFFFF, GadgetListTable.last[1]},
        {0x10004, nullptr}, {-1, nullptr},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(FindGadget(1, row.id), row.expected) << "id " << row.id;
    }
    // Once attached, the window's own gadgets follow the list and are found too.
    struct Gadget own {};
    own.GadgetID = 99;
    GadgetListTable.last[1]->NextGadget = &own;
    EXPECT_EQ(FindGadget(1, 99), &own);
    GadgetListTable.last[1]->NextGadget = nullptr;
}

TEST_F(GadgetsTest, AttachingAnUnstartedListPrintsTheMessageAndLeavesTheWindowAlone) {
    AddButtonGadget(1, 201, 10, 240, 90, 20, "Save");
    EXPECT_EQ(AttachOutput(7, 0), "\nsome thing wrong some where\nhappy hounting\n");
    EXPECT_TRUE(attached_.added.empty());
    EXPECT_TRUE(attached_.refreshed.empty());
}

TEST_F(GadgetsTest, AFailedCreationBreaksTheListForEveryLaterBuilder) {
    AddButtonGadget(1, 1, 0, 0, 10, 10, "One");
    recording_gadtools::FailCreation(static_cast<int>(Creations().size()) + 1);
    AddCycleGadget(1, 2, 0, 0, 10, 10, "Two", Labels, 0);
    AddIntegerGadget(1, 3, 0, 0, 10, 10, "Three", 5);
    AddStringGadget(1, 4, 0, 0, 10, 10, "Four", 20, "x");
    EXPECT_EQ(GadgetListTable.last[1], nullptr);
    ASSERT_EQ(Creations().size(), 4u);
    EXPECT_EQ(Creations()[1].gadget, nullptr);
    EXPECT_EQ(Creations()[2].previous, nullptr);
    EXPECT_EQ(Creations()[3].previous, nullptr);
    EXPECT_EQ(recording_gadtools::ContextsMade(), 1) << "a broken list is not started again";
    EXPECT_EQ(AttachOutput(1, 0), "\nsome thing wrong some where\nhappy hounting\n");
    EXPECT_TRUE(attached_.added.empty());
    EXPECT_EQ(FindGadget(1, 1), GadgetListTable.head[1]->NextGadget)
        << "gadgets made before the failure stay in the chain";
}

TEST_F(GadgetsTest, ClearGadgetListsForgetsListsWithoutFreeingThem) {
    AddButtonGadget(1, 1, 0, 0, 10, 10, "One");
    AddButtonGadget(999, 2, 0, 0, 10, 10, "Two");
    struct Gadget *const heads[] = {GadgetListTable.head[1], GadgetListTable.head[999]};
    struct Gadget *kept = GadgetListTable.last[999];
    ClearGadgetLists();
    EXPECT_TRUE(recording_gadtools::FreedChains().empty());
    EXPECT_EQ(GadgetListTable.head[1], nullptr);
    EXPECT_EQ(GadgetListTable.last[999], nullptr);
    EXPECT_EQ(kept->GadgetID, 2) << "the gadget itself lives on";
    for (struct Gadget *head : heads) {
        IGadTools->FreeGadgets(head);
    }
}

TEST_F(GadgetsTest, LabelNodesGoAtTheTailAndEveryResourceIsGivenBackOnce) {
    struct List list {};
    IExec->NewList(&list);
    AddLabelNode(&list, "first");
    AddLabelNode(&list, "second");
    ASSERT_FALSE(IsListEmpty(&list));
    EXPECT_STREQ(list.lh_Head->ln_Name, "first");
    EXPECT_STREQ(list.lh_Head->ln_Succ->ln_Name, "second");
    EXPECT_EQ(list.lh_Head->ln_Type, 0);
    EXPECT_EQ(list.lh_Head->ln_Pri, 0);

    const std::vector<void *> nodes = {list.lh_Head, list.lh_Head->ln_Succ};

    AddButtonGadget(1, 1, 0, 0, 10, 10, "One");
    MakeNumberGadget(2, GadgetListTable.last[1], 0, 0, 10, 10, "Two");
    FreeGadgetList(1);
    std::vector<void *> freed;
    FreedBlocks = &freed;
    ReleaseGadgetResources();
    FreedBlocks = nullptr;
    EXPECT_EQ(recording_gadtools::VisualInfosFreed(), 2);
    for (void *node : nodes) {
        EXPECT_EQ(std::count(freed.begin(), freed.end(), node), 1) << "a label node given back";
    }
    ReleaseGadgetResources();
    EXPECT_EQ(recording_gadtools::VisualInfosFreed(), 2);
}

} // namespace
