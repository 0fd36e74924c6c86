// Tests of host/gadtools/kind.cpp and what every kind shares: where each puts its label, and the
// caller's texts kept by pointer.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Colours;
using gadtools_testing::Entries;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;

// Where each kind puts its label when ng_Flags names no place, and what it shows by default.
TEST_F(GadToolsTest, LabelsGoWhereEachKindPutsThemByDefault) {
    Entries entries(3);
    const auto P = [](const void *pointer) { return reinterpret_cast<uintptr_t>(pointer); };
    using Tags = std::vector<struct TagItem>;
    const struct {
        const char *name;
        ULONG kind;
        const char *label;
        ULONG flags;
        Tags tags;
        const char *outside; // where the gadget draws outside its box
    } rows[] = {
        // clang-format off
        {"a list view's label", LISTVIEW_KIND, "List", 0, {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}}, "above"},
        {"a list view's label placed left", LISTVIEW_KIND, "List", PLACETEXT_LEFT, {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}}, "left"},
        {"a palette's label", PALETTE_KIND, "Pen", 0, {{GTPA_IndicatorHeight, 8}, {TAG_DONE, 0}}, "above"},
        {"a palette's label beside its indicator", PALETTE_KIND, "Pen", 0, {{GTPA_IndicatorWidth, 10}, {TAG_DONE, 0}}, "left"},
        {"a palette's label placed below", PALETTE_KIND, "Pen", PLACETEXT_BELOW, {{TAG_DONE, 0}}, "below"},
        {"a cycle gadget's label", CYCLE_KIND, "Time", 0, {{GTCY_Labels, P(Colours)}, {TAG_DONE, 0}}, "left"},
        {"MX choices, and no title without GTMX_TitlePlace", MX_KIND, "Pick", 0, {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}}, "left"},
        {"MX choices placed right", MX_KIND, nullptr, PLACETEXT_RIGHT, {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}}, "right"},
        {"an MX title above", MX_KIND, "Pick", 0, {{GTMX_Labels, P(Colours)}, {GTMX_TitlePlace, PLACETEXT_ABOVE}, {TAG_DONE, 0}}, "above left"},
        {"a button's label inside", BUTTON_KIND, "Go", 0, {{TAG_DONE, 0}}, ""},
        // clang-format on
    };
    for (const auto &row : rows) {
        struct Gadget *gadget = MakeA(row.kind, 80, 40, row.label, row.tags.data(), row.flags);
        EXPECT_EQ(DrawnOutside(gadget), row.outside) << row.name;
    }
    struct Gadget *untitled =
        Make(MX_KIND, 17, 9, "Pick", GTMX_Labels, Colours, GTMX_Spacing, 2, TAG_DONE);
    struct Gadget *bare =
        Make(MX_KIND, 17, 9, nullptr, GTMX_Labels, Colours, GTMX_Spacing, 2, TAG_DONE);
    EXPECT_EQ(Pens(untitled), Pens(bare)) << "an MX gadget's text shows only with a title place";
    EXPECT_EQ(Dump(untitled)["label"], "");
}

// A gadget keeps the caller's texts by pointer, as the platform does, so a caller that changed
// or freed them early would see it; only a string field's text, and a text gadget's first text
// with GTTX_CopyText, are copies of the gadget's own.
TEST_F(GadToolsTest, TextsGivenToAGadgetAreKeptByPointer) {
    char label[] = "Save";
    char choice[] = "Red";
    const char *const choices[] = {choice, "Blue", nullptr};
    Entries entries(2);
    char shown[] = "Hello";
    char copied[] = "Hello";
    char typed[] = "abc";
    struct Gadget *button = Make(BUTTON_KIND, 80, 20, label, TAG_DONE);
    struct Gadget *cycle = Make(CYCLE_KIND, 80, 20, "", GTCY_Labels, choices, TAG_DONE);
    struct Gadget *mx = Make(MX_KIND, 17, 9, nullptr, GTMX_Labels, choices, TAG_DONE);
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 40, "", GTLV_Labels, &entries.list, TAG_DONE);
    struct Gadget *text = Make(TEXT_KIND, 80, 14, "", GTTX_Text, shown, TAG_DONE);
    struct Gadget *copy =
        Make(TEXT_KIND, 80, 14, "", GTTX_Text, copied, GTTX_CopyText, TRUE, TAG_DONE);
    struct Gadget *field = Make(STRING_KIND, 80, 14, "", GTST_String, typed, TAG_DONE);
    for (char *changed : {label, choice, entries.names[0].data(), shown, copied, typed}) {
        changed[0] = 'J';
    }
    const struct {
        const char *name;
        nlohmann::json shows;
        const char *expected;
    } rows[] = {
        {"the label", Dump(button)["label"], "Jave"},
        {"a cycle label", Dump(cycle)["labels"][0], "Jed"},
        {"an MX label", Dump(mx)["labels"][0], "Jed"},
        {"a list view node's name", Dump(view)["labels"][0], "Jntry 0"},
        {"a text gadget's text", Dump(text)["text"], "Jello"},
        {"a text gadget's text with GTTX_CopyText", Dump(copy)["text"], "Hello"},
        {"a string field's text", Dump(field)["text"], "abc"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(row.shows, row.expected) << row.name;
    }
    STRPTR answer = nullptr;
    GT()->GT_GetGadgetAttrs(text, nullptr, nullptr, GTTX_Text, &answer, TAG_DONE);
    EXPECT_EQ(answer, shown);
    // A text set later is the caller's again, even where the first one was copied.
    GT()->GT_SetGadgetAttrs(copy, nullptr, nullptr, GTTX_Text, shown, TAG_DONE);
    GT()->GT_GetGadgetAttrs(copy, nullptr, nullptr, GTTX_Text, &answer, TAG_DONE);
    EXPECT_EQ(answer, shown);
}

} // namespace
