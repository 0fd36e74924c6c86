// Tests of host/gadtools.cpp, gadtools.library's calls: chains and their freeing, the visual
// information, injected failures, GA_Disabled and GA_Immediate, and attribute access, with the
// tags GT_SetGadgetAttrs takes and GT_GetGadgetAttrs answers for each kind.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Colours;
using gadtools_testing::Entries;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

const UBYTE PaletteTable[] = {6, 2};

TEST_F(GadToolsTest, ChainsLinkAfterThePreviousGadgetAndNothingFollowsANullOne) {
    struct Gadget *first = Make(BUTTON_KIND, 60, 20, "One", TAG_DONE);
    struct Gadget *third = Make(BUTTON_KIND, 60, 20, "Three", TAG_DONE);
    last_ = first;
    struct Gadget *second = Make(BUTTON_KIND, 60, 20, "Two", TAG_DONE);
    EXPECT_EQ(context_->NextGadget, first);
    EXPECT_EQ(first->NextGadget, second);
    EXPECT_EQ(second->NextGadget, third);
    EXPECT_EQ(third->NextGadget, nullptr);
    EXPECT_EQ(second->GadgetID, 7);
    EXPECT_EQ(host::GadgetClassOf(context_), nullptr) << "the context gadget is never drawn";

    struct NewGadget ng {};
    ng.ng_VisualInfo = visualInfo_;
    EXPECT_EQ(GT()->CreateGadget(BUTTON_KIND, nullptr, &ng, TAG_DONE), nullptr);
    ng.ng_VisualInfo = nullptr;
    EXPECT_EQ(GT()->CreateGadget(BUTTON_KIND, third, &ng, TAG_DONE), nullptr);
    EXPECT_EQ(GT()->CreateGadget(GENERIC_KIND + 99, third, &ng, TAG_DONE), nullptr);
    EXPECT_EQ(third->NextGadget, nullptr);
}

TEST(GadToolsChain, FreeGadgetsFreesTheWholeChainAndUnbindsEveryClass) {
    int before = host::GadToolsGadgetCount();
    struct Screen screen {};
    APTR info = GT()->GetVisualInfo(&screen, TAG_DONE);
    struct Gadget *context = nullptr;
    GT()->CreateContext(&context);
    struct NewGadget ng {};
    ng.ng_Width = 40;
    ng.ng_Height = 12;
    ng.ng_VisualInfo = info;
    std::vector<struct Gadget *> made;
    struct Gadget *previous = context;
    for (ULONG kind : {BUTTON_KIND, CYCLE_KIND, STRING_KIND, LISTVIEW_KIND}) {
        previous = GT()->CreateGadget(kind, previous, &ng, TAG_DONE);
        ASSERT_NE(previous, nullptr);
        made.push_back(previous);
    }
    EXPECT_EQ(host::GadToolsGadgetCount(), before + 5);
    GT()->FreeGadgets(context);
    EXPECT_EQ(host::GadToolsGadgetCount(), before);
    for (struct Gadget *gadget : made) {
        EXPECT_EQ(host::GadgetClassOf(gadget), nullptr);
    }
    GT()->FreeVisualInfo(info);
}

// A gadget of the program's own in a GadTools chain, bound to a class of its own: GadTools
// neither frees, counts nor answers for it, though the one gadget registry knows it.
TEST(GadToolsChain, FreeGadgetsStopsAtAGadgetGadToolsDidNotMake) {
    class Inert final : public host::GadgetClass {
        void Render(const struct Gadget *, const host::Canvas &) override {}
        void Describe(const struct Gadget *, nlohmann::json &) const override {}
    };
    Inert inert;
    const int before = host::GadToolsGadgetCount();
    struct Screen screen {};
    APTR info = GT()->GetVisualInfo(&screen, TAG_DONE);
    struct Gadget *context = nullptr;
    GT()->CreateContext(&context);
    struct NewGadget ng {};
    ng.ng_Width = 40;
    ng.ng_Height = 12;
    ng.ng_VisualInfo = info;
    struct Gadget *button = GT()->CreateGadget(BUTTON_KIND, context, &ng, TAG_DONE);
    ASSERT_NE(button, nullptr);
    struct Gadget own {};
    host::SetGadgetClass(&own, &inert);
    button->NextGadget = &own;
    struct Gadget *checkbox = GT()->CreateGadget(CHECKBOX_KIND, &own, &ng, TAG_DONE);
    ASSERT_NE(checkbox, nullptr);
    EXPECT_EQ(host::GadToolsGadgetCount(), before + 3);
    ULONG disabled = 7;
    EXPECT_EQ(GT()->GT_GetGadgetAttrs(&own, nullptr, nullptr, GA_Disabled, &disabled, TAG_DONE), 0);
    EXPECT_EQ(disabled, 7u);

    GT()->FreeGadgets(context);
    EXPECT_EQ(host::GadToolsGadgetCount(), before + 1) << "the context and the button are freed";
    EXPECT_EQ(host::GadgetClassOf(&own), &inert);
    GT()->FreeGadgets(&own);
    EXPECT_EQ(host::GadToolsGadgetCount(), before + 1)
        << "a chain that starts with it frees nothing";
    EXPECT_NE(host::GadgetClassOf(checkbox), nullptr) << "the checkbox after it is left alone";
    GT()->FreeGadgets(checkbox);
    EXPECT_EQ(host::GadToolsGadgetCount(), before);
    host::SetGadgetClass(&own, nullptr);
    GT()->FreeVisualInfo(info);
}

TEST(GadToolsVisualInfo, IsCountedUntilFreedAndNeedsAScreen) {
    int before = host::VisualInfoCount();
    struct Screen screen {};
    APTR first = GT()->GetVisualInfo(&screen, TAG_DONE);
    APTR second = GT()->GetVisualInfo(&screen, TAG_DONE);
    EXPECT_NE(first, second);
    EXPECT_EQ(host::VisualInfoCount(), before + 2);
    EXPECT_EQ(GT()->GetVisualInfo(static_cast<struct Screen *>(nullptr), TAG_DONE), nullptr);
    GT()->FreeVisualInfo(first);
    GT()->FreeVisualInfo(second);
    GT()->FreeVisualInfo(nullptr);
    EXPECT_EQ(host::VisualInfoCount(), before);
}

TEST_F(GadToolsTest, InjectedFailuresGiveNull) {
    setenv("AMIGA_HOST_FAIL", "CreateGadget,GetVisualInfo", 1);
    struct NewGadget ng {};
    ng.ng_VisualInfo = visualInfo_;
    EXPECT_EQ(GT()->CreateGadget(BUTTON_KIND, context_, &ng, TAG_DONE), nullptr);
    EXPECT_EQ(GT()->GetVisualInfo(&screen_, TAG_DONE), nullptr);
    unsetenv("AMIGA_HOST_FAIL");
    EXPECT_EQ(context_->NextGadget, nullptr);
}

TEST_F(GadToolsTest, DisabledIsSetBeforeAttachingAndReadBack) {
    struct Gadget *cycle = Make(CYCLE_KIND, 90, 20, "Time", GTCY_Labels, Colours, TAG_DONE);
    GT()->GT_SetGadgetAttrs(cycle, nullptr, nullptr, GA_Disabled, TRUE, TAG_DONE);
    EXPECT_TRUE(cycle->Flags & GFLG_DISABLED);
    EXPECT_EQ(GetLong(cycle, GA_Disabled), 1);
    GT()->GT_SetGadgetAttrs(cycle, nullptr, nullptr, GA_Disabled, FALSE, TAG_DONE);
    EXPECT_EQ(GetLong(cycle, GA_Disabled), 0);
    struct Gadget *born = Make(BUTTON_KIND, 60, 20, "Off", GA_Disabled, TRUE, TAG_DONE);
    EXPECT_TRUE(born->Flags & GFLG_DISABLED);

    LONG active = -1;
    LONG disabled = -1;
    LONG unknown = -1;
    EXPECT_EQ(GT()->GT_GetGadgetAttrs(cycle, nullptr, nullptr, GTCY_Active, &active, GA_Disabled,
                                      &disabled, GTSL_Level, &unknown, TAG_DONE),
              2);
    EXPECT_EQ(unknown, -1);
}

// With GA_Immediate, a button is heard when pressed and a text field when a click gives it the
// keyboard, as IDCMP_GADGETDOWN.
TEST_F(GadToolsTest, GaImmediateMakesButtonsAndTextFieldsReportThePress) {
    const struct {
        const char *name;
        ULONG kind;
        bool immediate;
        std::vector<ULONG> heard;
    } rows[] = {
        {"a button", BUTTON_KIND, false, {IDCMP_GADGETUP}},
        {"an immediate button", BUTTON_KIND, true, {IDCMP_GADGETDOWN, IDCMP_GADGETUP}},
        {"a string field", STRING_KIND, false, {}},
        {"an immediate string field", STRING_KIND, true, {IDCMP_GADGETDOWN}},
        {"an immediate integer field", INTEGER_KIND, true, {IDCMP_GADGETDOWN}},
    };
    for (const auto &row : rows) {
        struct Gadget *gadget = Make(row.kind, 80, 14, "", GA_Immediate, row.immediate, TAG_DONE);
        EXPECT_EQ((gadget->Activation & GACT_IMMEDIATE) != 0, row.immediate) << row.name;
        RecordingSite site;
        Click(gadget, site, 10, 5);
        std::vector<ULONG> heard;
        for (const auto &report : site.reports) {
            heard.push_back(report.idcmpClass);
            EXPECT_EQ(report.code, 0) << row.name;
        }
        EXPECT_EQ(heard, row.heard) << row.name;
        if (ClassOf(gadget).TakesKeys()) {
            // A click into a field that holds the keyboard already is no new activation.
            ClassOf(gadget).GainFocus(gadget, site);
            site.reports.clear();
            Click(gadget, site, 20, 5);
            EXPECT_TRUE(site.reports.empty()) << row.name;
        }
    }
}

// Tags that only creation takes change nothing when GT_SetGadgetAttrs is given them later: a
// gadget made and then given them shows, describes and answers a click exactly as its twin
// that was not. The tags GT_SetGadgetAttrs documents for a kind do change it.
TEST_F(GadToolsTest, CreationOnlyTagsHaveNoEffectLater) {
    Entries entries(8);
    const char *const two[] = {"Off", "On", nullptr};
    const auto P = [](const void *pointer) { return reinterpret_cast<uintptr_t>(pointer); };
    using Tags = std::vector<struct TagItem>;
    const struct {
        const char *name;
        ULONG kind;
        int width, height;
        const char *label;
        Tags made;  // CreateGadgetA's tags, ended by TAG_DONE
        Tags later; // GT_SetGadgetAttrs' tags, ended by TAG_DONE
        int clickX, clickY;
        bool changes;
    } rows[] = {
        // clang-format off
        {"GTMX_Labels", MX_KIND, 17, 9, nullptr, {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}}, {{GTMX_Labels, P(two)}, {TAG_DONE, 0}}, 5, 22, false},
        {"GTMX_Spacing", MX_KIND, 17, 9, nullptr, {{GTMX_Labels, P(Colours)}, {GTMX_Spacing, 4}, {TAG_DONE, 0}}, {{GTMX_Spacing, 0}, {TAG_DONE, 0}}, 5, 13, false},
        {"GTMX_TitlePlace", MX_KIND, 17, 9, "Pick", {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}}, {{GTMX_TitlePlace, PLACETEXT_ABOVE}, {TAG_DONE, 0}}, -1, -1, false},
        {"GTST_MaxChars", STRING_KIND, 120, 14, "", {{GTST_MaxChars, 10}, {GTST_String, P("abcdefgh")}, {TAG_DONE, 0}}, {{GTST_MaxChars, 4}, {TAG_DONE, 0}}, -1, -1, false},
        {"GTIN_MaxChars", INTEGER_KIND, 120, 14, "", {{GTIN_Number, 12345678}, {TAG_DONE, 0}}, {{GTIN_MaxChars, 3}, {TAG_DONE, 0}}, -1, -1, false},
        {"GA_TabCycle", STRING_KIND, 120, 14, "", {{TAG_DONE, 0}}, {{GA_TabCycle, FALSE}, {TAG_DONE, 0}}, -1, -1, false},
        {"GA_Immediate of a string field", STRING_KIND, 120, 14, "", {{TAG_DONE, 0}}, {{GA_Immediate, TRUE}, {TAG_DONE, 0}}, 10, 5, false},
        {"GA_Immediate of a button", BUTTON_KIND, 80, 20, "Go", {{TAG_DONE, 0}}, {{GA_Immediate, TRUE}, {TAG_DONE, 0}}, 10, 5, false},
        {"GTCB_Scaled", CHECKBOX_KIND, 40, 14, "Tick", {{TAG_DONE, 0}}, {{GTCB_Scaled, TRUE}, {TAG_DONE, 0}}, 30, 12, false},
        {"GTLV_ReadOnly", LISTVIEW_KIND, 120, 49, "", {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}}, {{GTLV_ReadOnly, TRUE}, {TAG_DONE, 0}}, 20, 6, false},
        {"GTLV_ScrollWidth", LISTVIEW_KIND, 120, 49, "", {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}}, {{GTLV_ScrollWidth, 40}, {TAG_DONE, 0}}, 90, 45, false},
        {"LAYOUTA_Spacing", LISTVIEW_KIND, 120, 49, "", {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}}, {{LAYOUTA_Spacing, 3}, {TAG_DONE, 0}}, 20, 30, false},
        {"GTLV_ShowSelected", LISTVIEW_KIND, 120, 49, "", {{GTLV_Labels, P(&entries.list)}, {GTLV_Selected, 1}, {TAG_DONE, 0}}, {{GTLV_ShowSelected, 0}, {TAG_DONE, 0}}, -1, -1, false},
        {"GTSC_Arrows", SCROLLER_KIND, 160, 11, "", {{GTSC_Total, 10}, {GTSC_Visible, 3}, {TAG_DONE, 0}}, {{GTSC_Arrows, 13}, {TAG_DONE, 0}}, 155, 5, false},
        {"PGA_Freedom of a scroller", SCROLLER_KIND, 160, 11, "", {{GTSC_Total, 10}, {GTSC_Visible, 3}, {TAG_DONE, 0}}, {{PGA_Freedom, LORIENT_VERT}, {TAG_DONE, 0}}, 100, 5, false},
        {"GA_RelVerify of a scroller", SCROLLER_KIND, 160, 11, "", {{GTSC_Total, 10}, {GTSC_Visible, 3}, {TAG_DONE, 0}}, {{GA_RelVerify, TRUE}, {GA_Immediate, TRUE}, {TAG_DONE, 0}}, 100, 5, false},
        {"GTSL_LevelPlace and GTSL_MaxLevelLen", SLIDER_KIND, 100, 12, "Level", {{GTSL_LevelFormat, P("%2ld")}, {GTSL_Level, 3}, {TAG_DONE, 0}}, {{GTSL_LevelPlace, PLACETEXT_RIGHT}, {GTSL_MaxLevelLen, 6}, {TAG_DONE, 0}}, -1, -1, false},
        {"PGA_Freedom of a slider", SLIDER_KIND, 100, 12, "", {{GTSL_Level, 3}, {TAG_DONE, 0}}, {{PGA_Freedom, LORIENT_VERT}, {TAG_DONE, 0}}, 90, 5, false},
        {"GTPA_Depth", PALETTE_KIND, 128, 40, "", {{GTPA_Depth, 1}, {TAG_DONE, 0}}, {{GTPA_Depth, 3}, {TAG_DONE, 0}}, 120, 35, false},
        {"GTPA_IndicatorHeight", PALETTE_KIND, 128, 40, "", {{TAG_DONE, 0}}, {{GTPA_IndicatorHeight, 15}, {TAG_DONE, 0}}, 10, 5, false},
        {"GTNM_Border", NUMBER_KIND, 80, 14, "", {{GTNM_Number, 5}, {TAG_DONE, 0}}, {{GTNM_Border, TRUE}, {TAG_DONE, 0}}, -1, -1, false},
        {"GTTX_Border", TEXT_KIND, 80, 14, "", {{GTTX_Text, P("Hi")}, {TAG_DONE, 0}}, {{GTTX_Border, TRUE}, {TAG_DONE, 0}}, -1, -1, false},
        {"GA_Disabled of a text gadget", TEXT_KIND, 80, 14, "", {{GTTX_Text, P("Hi")}, {TAG_DONE, 0}}, {{GA_Disabled, TRUE}, {TAG_DONE, 0}}, -1, -1, false},
        {"GA_Disabled of a number gadget", NUMBER_KIND, 80, 14, "", {{TAG_DONE, 0}}, {{GA_Disabled, TRUE}, {TAG_DONE, 0}}, -1, -1, false},
        // And what GT_SetGadgetAttrs takes.
        {"GTCY_Labels", CYCLE_KIND, 80, 14, "", {{GTCY_Labels, P(Colours)}, {TAG_DONE, 0}}, {{GTCY_Labels, P(two)}, {TAG_DONE, 0}}, -1, -1, true},
        {"GTMX_Active", MX_KIND, 17, 9, nullptr, {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}}, {{GTMX_Active, 2}, {TAG_DONE, 0}}, -1, -1, true},
        {"GTSL_LevelFormat", SLIDER_KIND, 100, 12, "", {{GTSL_LevelFormat, P("%2ld")}, {GTSL_Level, 3}, {TAG_DONE, 0}}, {{GTSL_LevelFormat, P("%02lx")}, {TAG_DONE, 0}}, -1, -1, true},
        {"GTPA_ColorOffset", PALETTE_KIND, 128, 40, "", {{TAG_DONE, 0}}, {{GTPA_ColorOffset, 4}, {TAG_DONE, 0}}, -1, -1, true},
        {"GTPA_ColorTable", PALETTE_KIND, 128, 40, "", {{TAG_DONE, 0}}, {{GTPA_ColorTable, P(PaletteTable)}, {TAG_DONE, 0}}, -1, -1, true},
        {"GTLV_Selected with GTLV_ShowSelected", LISTVIEW_KIND, 120, 49, "", {{GTLV_Labels, P(&entries.list)}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0}}, {{GTLV_Selected, 2}, {TAG_DONE, 0}}, -1, -1, true},
        {"GA_Disabled of a button", BUTTON_KIND, 80, 20, "Go", {{TAG_DONE, 0}}, {{GA_Disabled, TRUE}, {TAG_DONE, 0}}, -1, -1, true},
        // clang-format on
    };
    // What a gadget shows and says of itself, and what a click on it then reports.
    const auto look = [](struct Gadget *gadget, int x, int y) {
        nlohmann::json out = Dump(gadget);
        const std::vector<uint8_t> pens = Pens(gadget);
        out["pens"] = std::hash<std::string>{}(std::string(pens.begin(), pens.end()));
        out["box"] = {gadget->Width, gadget->Height};
        out["flags"] = gadget->Flags;
        out["activation"] = gadget->Activation;
        if (x >= 0) {
            RecordingSite site;
            Click(gadget, site, x, y);
            for (const auto &report : site.reports) {
                out["reports"].push_back({report.idcmpClass, report.code});
            }
            out["after"] = Dump(gadget);
        }
        return out;
    };
    for (const auto &row : rows) {
        struct Gadget *twin = MakeA(row.kind, row.width, row.height, row.label, row.made.data());
        struct Gadget *gadget = MakeA(row.kind, row.width, row.height, row.label, row.made.data());
        GT()->GT_SetGadgetAttrsA(gadget, nullptr, nullptr, row.later.data());
        if (row.changes) {
            EXPECT_NE(look(gadget, row.clickX, row.clickY), look(twin, row.clickX, row.clickY))
                << row.name;
        } else {
            EXPECT_EQ(look(gadget, row.clickX, row.clickY), look(twin, row.clickX, row.clickY))
                << row.name;
        }
    }
}

// GT_GetGadgetAttrs answers, for each kind, the attributes documented for it and no other.
TEST_F(GadToolsTest, GetGadgetAttrsAnswersWhatEachKindDocuments) {
    Entries entries(3);
    const struct {
        ULONG kind;
        std::vector<Tag> answered;
        std::vector<Tag> unanswered;
    } rows[] = {
        {BUTTON_KIND, {GA_Disabled}, {GTCB_Checked, GA_Immediate}},
        {CHECKBOX_KIND, {GA_Disabled, GTCB_Checked}, {GTCB_Scaled}},
        {CYCLE_KIND, {GA_Disabled, GTCY_Active, GTCY_Labels}, {GTMX_Active}},
        {INTEGER_KIND, {GA_Disabled, GTIN_Number}, {GTIN_MaxChars, GTST_String}},
        {LISTVIEW_KIND,
         {GA_Disabled, GTLV_Top, GTLV_Labels, GTLV_Selected},
         {GTLV_ScrollWidth, GTLV_ReadOnly, GTLV_ShowSelected}},
        {MX_KIND, {GA_Disabled, GTMX_Active}, {GTMX_Labels, GTMX_Spacing}},
        {NUMBER_KIND, {GTNM_Number}, {GA_Disabled, GTNM_Border}},
        {PALETTE_KIND, {GA_Disabled, GTPA_Color, GTPA_ColorOffset, GTPA_ColorTable}, {GTPA_Depth}},
        {SCROLLER_KIND, {GA_Disabled, GTSC_Top, GTSC_Total, GTSC_Visible}, {GTSC_Arrows}},
        {SLIDER_KIND, {GA_Disabled, GTSL_Min, GTSL_Max, GTSL_Level}, {GTSL_LevelFormat}},
        {STRING_KIND, {GA_Disabled, GTST_String}, {GTST_MaxChars, GTIN_Number}},
        {TEXT_KIND, {GTTX_Text}, {GA_Disabled, GTTX_Border}},
    };
    for (const auto &row : rows) {
        struct Gadget *gadget =
            Make(row.kind, 100, 40, "", GTCY_Labels, Colours, GTMX_Labels, Colours, GTLV_Labels,
                 &entries.list, GTPA_Depth, 2, GTPA_ColorOffset, 4, GTPA_Color, 6, TAG_DONE);
        for (Tag tag : row.answered) {
            uintptr_t value = 0xdead;
            EXPECT_EQ(GT()->GT_GetGadgetAttrs(gadget, nullptr, nullptr, tag, &value, TAG_DONE), 1)
                << "kind " << row.kind << " tag " << std::hex << tag;
        }
        for (Tag tag : row.unanswered) {
            uintptr_t value = 0xdead;
            EXPECT_EQ(GT()->GT_GetGadgetAttrs(gadget, nullptr, nullptr, tag, &value, TAG_DONE), 0)
                << "kind " << row.kind << " tag " << std::hex << tag;
            EXPECT_EQ(value, 0xdeadu);
        }
        if (row.kind == CYCLE_KIND) {
            const char *const *labels = nullptr;
            GT()->GT_GetGadgetAttrs(gadget, nullptr, nullptr, GTCY_Labels, &labels, TAG_DONE);
            EXPECT_EQ(labels, Colours);
        }
        if (row.kind == PALETTE_KIND) {
            EXPECT_EQ(GetLong(gadget, GTPA_ColorOffset), 4);
            EXPECT_EQ(GetLong(gadget, GTPA_Color), 6);
        }
        if (row.kind == LISTVIEW_KIND) {
            EXPECT_EQ(GetLong(gadget, GTLV_Selected), ~0) << "no entry is selected";
        }
    }
    // The read-only kinds take no GA_Disabled at creation either.
    struct Gadget *text = Make(TEXT_KIND, 80, 14, "", GA_Disabled, TRUE, TAG_DONE);
    struct Gadget *number = Make(NUMBER_KIND, 80, 14, "", GA_Disabled, TRUE, TAG_DONE);
    EXPECT_FALSE(text->Flags & GFLG_DISABLED);
    EXPECT_FALSE(number->Flags & GFLG_DISABLED);
}

} // namespace
