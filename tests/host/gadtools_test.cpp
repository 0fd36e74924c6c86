// Tests of the host's GadTools through its interface and the gadget classes it binds: chains,
// visual information, attributes, and what the buttons, choices, text fields and palette do with
// clicks and keys, read back from the dump record and from GT_GetGadgetAttrs.
#include "tests/host/gadtools_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Entries;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

const char *const Colours[] = {"Red", "Green", "Blue", nullptr};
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

TEST_F(GadToolsTest, CycleStepsForwardOnAClickAndBackOnAShiftClickWrappingAtBothEnds) {
    struct Gadget *cycle =
        Make(CYCLE_KIND, 90, 20, "Colour", GTCY_Labels, Colours, GTCY_Active, 1, TAG_DONE);
    struct Row {
        bool shift;
        bool inside;
        int expected;
    };
    const Row rows[] = {{false, true, 2}, {false, true, 0},  {true, true, 2},
                        {true, true, 1},  {false, false, 1}, {true, true, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        RecordingSite site;
        Click(cycle, site, rows[i].inside ? 10 : 200, 5, rows[i].shift);
        EXPECT_EQ(GetLong(cycle, GTCY_Active), rows[i].expected) << "row " << i;
        if (rows[i].inside) {
            ASSERT_EQ(site.reports.size(), 1u) << "row " << i;
            EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP) << "row " << i;
            EXPECT_EQ(site.reports[0].code, rows[i].expected) << "row " << i;
        } else {
            EXPECT_TRUE(site.reports.empty()) << "row " << i;
        }
    }
    nlohmann::json dump = Dump(cycle);
    EXPECT_EQ(dump["kind"], "cycle");
    EXPECT_EQ(dump["label"], "Colour");
    EXPECT_EQ(dump["labels"], nlohmann::json({"Red", "Green", "Blue"}));
    EXPECT_EQ(dump["active"], 0);

    const char *const two[] = {"Off", "On", nullptr};
    GT()->GT_SetGadgetAttrs(cycle, nullptr, nullptr, GTCY_Active, 2, TAG_DONE);
    GT()->GT_SetGadgetAttrs(cycle, nullptr, nullptr, GTCY_Labels, two, TAG_DONE);
    EXPECT_EQ(GetLong(cycle, GTCY_Active), 1) << "the active label is kept within new labels";
}

TEST_F(GadToolsTest, StringFieldEditsWithTheKeysOfTheClassicFields) {
    using K = host::KeyPress::Key;
    struct Gadget *field =
        Make(STRING_KIND, 200, 20, "Path", GTST_MaxChars, 10, GTST_String, "abc", TAG_DONE);
    RecordingSite site;
    ClassOf(field).GainFocus(field, site);
    EXPECT_EQ(Type(field, site, "de"), host::KeyResult::Handled);
    EXPECT_EQ(GetString(field), "abcde");
    Press(field, site, K::Home);
    Type(field, site, "X");
    Press(field, site, K::End);
    Press(field, site, K::Backspace);
    EXPECT_EQ(GetString(field), "Xabcd");
    Press(field, site, K::Left);
    Press(field, site, K::Left);
    Press(field, site, K::Delete);
    Press(field, site, K::Right);
    Type(field, site, "!");
    EXPECT_EQ(GetString(field), "Xabd!");
    Type(field, site, "1234567");
    EXPECT_EQ(GetString(field), "Xabd!12345") << "the field takes at most 10 characters";
    Type(field, site, "\x07");
    EXPECT_EQ(GetString(field), "Xabd!12345");
    Press(field, site, K::ClearField);
    EXPECT_EQ(GetString(field), "");
    EXPECT_TRUE(site.reports.empty()) << "editing alone reports nothing";

    EXPECT_EQ(Press(field, site, K::Return), host::KeyResult::EndEdit);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP);
    EXPECT_EQ(site.reports[0].code, '\r');
    // Tab and shift-Tab are Intuition's to carry out, along the window's Tab cycle.
    EXPECT_EQ(Press(field, site, K::Tab), host::KeyResult::NextField);
    EXPECT_EQ(Press(field, site, K::Tab, true), host::KeyResult::PreviousField);
    EXPECT_EQ(site.reports.size(), 1u);
    EXPECT_TRUE(ClassOf(field).TakesKeys());
    EXPECT_TRUE(field->Flags & GFLG_TABCYCLE) << "a text field is in the Tab cycle by default";
}

TEST_F(GadToolsTest, AClickPutsTheCursorWhereTheUserClicked) {
    struct Gadget *field = Make(STRING_KIND, 200, 20, "", GTST_String, "abcdef", TAG_DONE);
    RecordingSite site;
    // The text starts 6 pixels in, 8 pixels a character: x = 6 + 2 * 8 is between "b" and "c".
    ClassOf(field).PointerDown(field, site, {6 + 2 * 8 + 1, 5, false});
    Type(field, site, "-");
    EXPECT_EQ(GetString(field), "ab-cdef");
    ClassOf(field).PointerDown(field, site, {190, 5, false});
    Type(field, site, ".");
    EXPECT_EQ(GetString(field), "ab-cdef.");
}

TEST_F(GadToolsTest, StringTextIsCopiedAndCutToTheMaximumWhateverTheTagOrder) {
    char text[] = "ENV:Brindmark/Logo.png";
    struct Gadget *before =
        Make(STRING_KIND, 200, 20, "", GTST_String, text, GTST_MaxChars, 8, TAG_DONE);
    struct Gadget *after =
        Make(STRING_KIND, 200, 20, "", GTST_MaxChars, 8, GTST_String, text, TAG_DONE);
    struct Gadget *plain = Make(STRING_KIND, 200, 20, "", TAG_DONE);
    text[0] = 'X';
    EXPECT_EQ(GetString(before), "ENV:Brin");
    EXPECT_EQ(GetString(after), "ENV:Brin");
    EXPECT_EQ(Dump(after)["text"], "ENV:Brin");
    GT()->GT_SetGadgetAttrs(after, nullptr, nullptr, GTST_String, "Work:Pics/Bar.iff", TAG_DONE);
    EXPECT_EQ(GetString(after), "Work:Pic");
    GT()->GT_SetGadgetAttrs(after, nullptr, nullptr, GTST_String, nullptr, TAG_DONE);
    EXPECT_EQ(GetString(after), "");

    RecordingSite site;
    Type(plain, site, std::string(70, 'a'));
    EXPECT_EQ(GetString(plain).size(), 64u) << "a string field takes 64 characters by default";
}

TEST_F(GadToolsTest, IntegerFieldTakesOnlyANumbersCharactersAndReadsItsValue) {
    struct Row {
        const char *typed;
        LONG number;
    };
    const Row rows[] = {
        {"123", 123},
        {"-45", -45},
        {"1-2", 12},
        {"--7", -7},
        {"4a5 6", 456},
        {"", 0},
        {"-", 0},
        {"0042", 42},
        {"9999999999", 2147483647},
        {"-999999999", -999999999},
        {"12345678901", 1234567890},
    };
    for (const Row &row : rows) {
        struct Gadget *field = Make(INTEGER_KIND, 90, 20, "Stack", GTIN_Number, 0, TAG_DONE);
        RecordingSite site;
        host::PointerEvent atStart{0, 5, false};
        ClassOf(field).PointerDown(field, site, atStart);
        Press(field, site, host::KeyPress::Key::ClearField);
        Type(field, site, row.typed);
        EXPECT_EQ(GetLong(field, GTIN_Number), row.number) << "typed " << row.typed;
        EXPECT_EQ(Dump(field)["number"], row.number) << "typed " << row.typed;
    }

    struct Gadget *field = Make(INTEGER_KIND, 90, 20, "Stack", GTIN_Number, 4096, TAG_DONE);
    RecordingSite site;
    ClassOf(field).PointerDown(field, site, {0, 5, false});
    Type(field, site, "-");
    EXPECT_EQ(GetLong(field, GTIN_Number), -4096) << "a minus goes in front only";
    Press(field, site, host::KeyPress::Key::End);
    Press(field, site, host::KeyPress::Key::Home);
    Type(field, site, "1");
    EXPECT_EQ(GetLong(field, GTIN_Number), -4096) << "nothing goes in front of the sign";
    GT()->GT_SetGadgetAttrs(field, nullptr, nullptr, GTIN_Number, -2147483647 - 1, TAG_DONE);
    EXPECT_EQ(GetLong(field, GTIN_Number), -2147483647 - 1) << "a set number is kept whole";
}

TEST_F(GadToolsTest, ALeftIntegerFieldShowsTheNumberItHolds) {
    // Typed, left, then edited again at the end: what the field showed once left is what the
    // edit works on.
    struct Row {
        const char *typed;
        bool backspace; // else a 5 is typed
        LONG afterEdit;
    } const rows[] = {
        {"-", false, 5},                 // a lone sign showed 0
        {"", false, 5},                  // an empty field showed 0
        {"0042", false, 425},            // leading zeros went
        {"9999999999", true, 214748364}, // past the range, it showed 2147483647
        {"-0", false, 5},                // a negative zero showed 0
    };
    for (const Row &row : rows) {
        struct Gadget *field = Make(INTEGER_KIND, 90, 20, "Stack", GTIN_Number, 0, TAG_DONE);
        RecordingSite site;
        ClassOf(field).GainFocus(field, site);
        Press(field, site, host::KeyPress::Key::ClearField);
        Type(field, site, row.typed);
        ClassOf(field).LoseFocus(field, site);
        ClassOf(field).GainFocus(field, site);
        Press(field, site, host::KeyPress::Key::End);
        if (row.backspace) {
            Press(field, site, host::KeyPress::Key::Backspace);
        } else {
            Type(field, site, "5");
        }
        EXPECT_EQ(GetLong(field, GTIN_Number), row.afterEdit) << "typed " << row.typed;
    }
}

TEST_F(GadToolsTest, ALongTextScrollsSoTheCursorStaysInTheBox) {
    struct Gadget *field = Make(STRING_KIND, 100, 20, "", TAG_DONE);
    RecordingSite site;
    ClassOf(field).GainFocus(field, site);
    Type(field, site, std::string(40, 'w'));
    host::PixelBuffer pixels{300, 60, std::vector<uint8_t>(300 * 60, host::BackgroundPen)};
    host::Canvas canvas{&pixels, 0, 0, {0, 0, 300, 60}};
    ClassOf(field).Render(field, canvas);
    bool cursorInside = false;
    bool drawnOutside = false;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 300; ++x) {
            uint8_t pen = pixels.pens[y * 300 + x];
            bool inBox = x >= field->LeftEdge && x < field->LeftEdge + field->Width &&
                         y >= field->TopEdge && y < field->TopEdge + field->Height;
            cursorInside |= inBox && pen == host::FillPen;
            drawnOutside |= !inBox && pen != host::BackgroundPen;
        }
    }
    EXPECT_TRUE(cursorInside);
    EXPECT_FALSE(drawnOutside) << "the text of an unlabelled field stays in its box";
}

TEST_F(GadToolsTest, ButtonAndCheckboxAnswerAReleaseInsideOnly) {
    struct Gadget *button = Make(BUTTON_KIND, 80, 20, "Save", TAG_DONE);
    struct Gadget *box = Make(CHECKBOX_KIND, 40, 14, "Tick", GTCB_Scaled, TRUE, TAG_DONE);
    struct Gadget *small = Make(CHECKBOX_KIND, 40, 14, "Tick", TAG_DONE);
    EXPECT_EQ(box->Width, 40);
    EXPECT_EQ(small->Width, 26) << "an unscaled checkbox has the classic size";
    EXPECT_EQ(small->Height, 11);

    RecordingSite site;
    Click(button, site, 79, 19);
    Click(button, site, 80, 5);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP);
    EXPECT_EQ(Dump(button)["kind"], "button");

    site.reports.clear();
    EXPECT_EQ(Dump(box)["checked"], false);
    Click(box, site, 3, 3);
    EXPECT_EQ(GetLong(box, GTCB_Checked), 1);
    EXPECT_TRUE(box->Flags & GFLG_SELECTED) << "a checked box is a selected gadget";
    Click(box, site, -1, 3);
    Click(box, site, 3, 3);
    EXPECT_EQ(Dump(box)["checked"], false);
    ASSERT_EQ(site.reports.size(), 2u);
    EXPECT_EQ(site.reports[0].code, 1);
    EXPECT_EQ(site.reports[1].code, 0);
    EXPECT_FALSE(box->Flags & GFLG_SELECTED);
    GT()->GT_SetGadgetAttrs(box, nullptr, nullptr, GTCB_Checked, TRUE, TAG_DONE);
    EXPECT_EQ(Dump(box)["checked"], true);
    EXPECT_TRUE(box->Flags & GFLG_SELECTED);
    struct Gadget *born = Make(CHECKBOX_KIND, 40, 14, "Tick", GTCB_Checked, TRUE, TAG_DONE);
    EXPECT_TRUE(born->Flags & GFLG_SELECTED);
    born->Flags &= ~GFLG_SELECTED;
    EXPECT_EQ(GetLong(born, GTCB_Checked), 0) << "the flag is the state";
}

TEST_F(GadToolsTest, MxChoosesTheButtonPressed) {
    struct Gadget *mx = Make(MX_KIND, 17, 9, nullptr, GTMX_Labels, Colours, GTMX_Active, 0,
                             GTMX_Spacing, 4, TAG_DONE);
    // Each button is the font's 8 pixels and the spacing below the one before, and 9 high.
    EXPECT_EQ(mx->Height, 2 * (8 + 4) + 9);
    EXPECT_EQ(mx->Width, 17);
    struct Row {
        int y;
        int expected; // -1: no report
    };
    const Row rows[] = {{2 * 12 + 1, 2}, {10, -1}, {12, 1}, {0, 0}, {2 * 12 + 8, 2}};
    for (const Row &row : rows) {
        RecordingSite site;
        Click(mx, site, 5, row.y);
        if (row.expected < 0) {
            EXPECT_TRUE(site.reports.empty()) << "y " << row.y << " is between the buttons";
            continue;
        }
        ASSERT_EQ(site.reports.size(), 1u) << "y " << row.y;
        EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETDOWN);
        EXPECT_EQ(site.reports[0].code, row.expected);
        EXPECT_EQ(GetLong(mx, GTMX_Active), row.expected);
    }
    EXPECT_EQ(Dump(mx)["labels"], nlohmann::json({"Red", "Green", "Blue"}));

    struct Gadget *none = Make(MX_KIND, 17, 9, nullptr, GTMX_Active, 0, TAG_DONE);
    RecordingSite site;
    Click(none, site, 5, 5);
    EXPECT_TRUE(site.reports.empty()) << "no labels, no choice";
}

TEST_F(GadToolsTest, PaletteOffersTwoToTheDepthColours) {
    struct Row {
        LONG depth;
        int colours;
    };
    const Row rows[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}};
    for (const Row &row : rows) {
        struct Gadget *palette = Make(PALETTE_KIND, 128, 40, "Pen", GTPA_Depth, row.depth,
                                      GTPA_Color, 0, GTPA_IndicatorHeight, 15, TAG_DONE);
        RecordingSite site;
        // The bottom right corner of the grid is the last colour.
        Click(palette, site, 126, 38);
        ASSERT_EQ(site.reports.size(), 1u) << "depth " << row.depth;
        EXPECT_EQ(site.reports[0].code, row.colours - 1) << "depth " << row.depth;
        Click(palette, site, 2, 20);
        EXPECT_EQ(GetLong(palette, GTPA_Color), 0) << "depth " << row.depth;
    }
    struct Gadget *offset = Make(PALETTE_KIND, 128, 40, "Pen", GTPA_Depth, 1, GTPA_ColorOffset, 4,
                                 GTPA_Color, 5, TAG_DONE);
    EXPECT_EQ(Dump(offset)["color"], 5);
    RecordingSite site;
    Click(offset, site, 2, 2);
    EXPECT_EQ(GetLong(offset, GTPA_Color), 4) << "the first colour is the offset's pen";

    // A colour table names the pen of each colour, and stays the caller's.
    UBYTE table[] = {7, 3, 9, 12};
    struct Gadget *tabled = Make(PALETTE_KIND, 128, 40, "Pen", GTPA_Depth, 2, GTPA_ColorTable,
                                 table, GTPA_Color, 9, TAG_DONE);
    EXPECT_EQ(Dump(tabled)["color"], 9);
    site.reports.clear();
    Click(tabled, site, 126, 38);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].code, 12);
    table[0] = 5;
    Click(tabled, site, 2, 2);
    EXPECT_EQ(GetLong(tabled, GTPA_Color), 5);
    const UBYTE *answer = nullptr;
    GT()->GT_GetGadgetAttrs(tabled, nullptr, nullptr, GTPA_ColorTable, &answer, TAG_DONE);
    EXPECT_EQ(answer, table);
}

TEST_F(GadToolsTest, NumberAndTextShowWhatTheyAreGiven) {
    struct Gadget *number = Make(NUMBER_KIND, 80, 14, "Pi", GTNM_Number, 314159, TAG_DONE);
    struct Gadget *empty = Make(TEXT_KIND, 80, 14, "Title", TAG_DONE);
    EXPECT_EQ(Dump(number), nlohmann::json({{"kind", "number"},
                                            {"label", "Pi"},
                                            {"labelPlace", "left"},
                                            {"number", 314159},
                                            {"border", false}}));
    EXPECT_EQ(Dump(empty)["text"], "");
    EXPECT_EQ(Dump(empty)["kind"], "text");
    GT()->GT_SetGadgetAttrs(number, nullptr, nullptr, GTNM_Number, -3, TAG_DONE);
    EXPECT_EQ(GetLong(number, GTNM_Number), -3);
}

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
        {"a list view's label",
         LISTVIEW_KIND,
         "List",
         0,
         {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}},
         "above"},
        {"a list view's label placed left",
         LISTVIEW_KIND,
         "List",
         PLACETEXT_LEFT,
         {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}},
         "left"},
        {"a palette's label",
         PALETTE_KIND,
         "Pen",
         0,
         {{GTPA_IndicatorHeight, 8}, {TAG_DONE, 0}},
         "above"},
        {"a palette's label beside its indicator",
         PALETTE_KIND,
         "Pen",
         0,
         {{GTPA_IndicatorWidth, 10}, {TAG_DONE, 0}},
         "left"},
        {"a palette's label placed below",
         PALETTE_KIND,
         "Pen",
         PLACETEXT_BELOW,
         {{TAG_DONE, 0}},
         "below"},
        {"a cycle gadget's label",
         CYCLE_KIND,
         "Time",
         0,
         {{GTCY_Labels, P(Colours)}, {TAG_DONE, 0}},
         "left"},
        {"MX choices, and no title without GTMX_TitlePlace",
         MX_KIND,
         "Pick",
         0,
         {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}},
         "left"},
        {"MX choices placed right",
         MX_KIND,
         nullptr,
         PLACETEXT_RIGHT,
         {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}},
         "right"},
        {"an MX title above",
         MX_KIND,
         "Pick",
         0,
         {{GTMX_Labels, P(Colours)}, {GTMX_TitlePlace, PLACETEXT_ABOVE}, {TAG_DONE, 0}},
         "above left"},
        {"a button's label inside", BUTTON_KIND, "Go", 0, {{TAG_DONE, 0}}, ""},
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

TEST_F(GadToolsTest, ANumberIsBorderedAndASelectionShownOnlyOnRequest) {
    Entries entries(3);
    const struct {
        const char *name;
        struct Gadget *gadget;
        int x, y; // relative to the gadget
        bool lit; // drawn in another pen than the background
    } rows[] = {
        {"a number without GTNM_Border", Make(NUMBER_KIND, 80, 14, "", GTNM_Number, 1, TAG_DONE), 0,
         0, false},
        {"a number with GTNM_Border",
         Make(NUMBER_KIND, 80, 14, "", GTNM_Number, 1, GTNM_Border, TRUE, TAG_DONE), 0, 0, true},
        {"a selection without GTLV_ShowSelected",
         Make(LISTVIEW_KIND, 120, 40, "", GTLV_Labels, &entries.list, GTLV_Selected, 0, TAG_DONE),
         90, 4, false},
        {"a selection with GTLV_ShowSelected",
         Make(LISTVIEW_KIND, 120, 40, "", GTLV_Labels, &entries.list, GTLV_Selected, 0,
              GTLV_ShowSelected, 0, TAG_DONE),
         90, 4, true},
    };
    for (const auto &row : rows) {
        const std::vector<uint8_t> pens = Pens(row.gadget);
        const uint8_t pen =
            pens[size_t(row.gadget->TopEdge + row.y) * 320 + row.gadget->LeftEdge + row.x];
        EXPECT_EQ(pen != host::BackgroundPen, row.lit) << row.name;
    }
    // The selection is kept all the same, and a click changes it.
    struct Gadget *unshown = rows[2].gadget;
    RecordingSite site;
    Click(unshown, site, 20, 2 + 8 + 4);
    EXPECT_EQ(GetLong(unshown, GTLV_Selected), 1);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].code, 1);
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
        {"GTMX_Labels",
         MX_KIND,
         17,
         9,
         nullptr,
         {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}},
         {{GTMX_Labels, P(two)}, {TAG_DONE, 0}},
         5,
         22,
         false},
        {"GTMX_Spacing",
         MX_KIND,
         17,
         9,
         nullptr,
         {{GTMX_Labels, P(Colours)}, {GTMX_Spacing, 4}, {TAG_DONE, 0}},
         {{GTMX_Spacing, 0}, {TAG_DONE, 0}},
         5,
         13,
         false},
        {"GTMX_TitlePlace",
         MX_KIND,
         17,
         9,
         "Pick",
         {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}},
         {{GTMX_TitlePlace, PLACETEXT_ABOVE}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GTST_MaxChars",
         STRING_KIND,
         120,
         14,
         "",
         {{GTST_MaxChars, 10}, {GTST_String, P("abcdefgh")}, {TAG_DONE, 0}},
         {{GTST_MaxChars, 4}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GTIN_MaxChars",
         INTEGER_KIND,
         120,
         14,
         "",
         {{GTIN_Number, 12345678}, {TAG_DONE, 0}},
         {{GTIN_MaxChars, 3}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GA_TabCycle",
         STRING_KIND,
         120,
         14,
         "",
         {{TAG_DONE, 0}},
         {{GA_TabCycle, FALSE}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GA_Immediate of a string field",
         STRING_KIND,
         120,
         14,
         "",
         {{TAG_DONE, 0}},
         {{GA_Immediate, TRUE}, {TAG_DONE, 0}},
         10,
         5,
         false},
        {"GA_Immediate of a button",
         BUTTON_KIND,
         80,
         20,
         "Go",
         {{TAG_DONE, 0}},
         {{GA_Immediate, TRUE}, {TAG_DONE, 0}},
         10,
         5,
         false},
        {"GTCB_Scaled",
         CHECKBOX_KIND,
         40,
         14,
         "Tick",
         {{TAG_DONE, 0}},
         {{GTCB_Scaled, TRUE}, {TAG_DONE, 0}},
         30,
         12,
         false},
        {"GTLV_ReadOnly",
         LISTVIEW_KIND,
         120,
         49,
         "",
         {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}},
         {{GTLV_ReadOnly, TRUE}, {TAG_DONE, 0}},
         20,
         6,
         false},
        {"GTLV_ScrollWidth",
         LISTVIEW_KIND,
         120,
         49,
         "",
         {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}},
         {{GTLV_ScrollWidth, 40}, {TAG_DONE, 0}},
         90,
         45,
         false},
        {"LAYOUTA_Spacing",
         LISTVIEW_KIND,
         120,
         49,
         "",
         {{GTLV_Labels, P(&entries.list)}, {TAG_DONE, 0}},
         {{LAYOUTA_Spacing, 3}, {TAG_DONE, 0}},
         20,
         30,
         false},
        {"GTLV_ShowSelected",
         LISTVIEW_KIND,
         120,
         49,
         "",
         {{GTLV_Labels, P(&entries.list)}, {GTLV_Selected, 1}, {TAG_DONE, 0}},
         {{GTLV_ShowSelected, 0}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GTSC_Arrows",
         SCROLLER_KIND,
         160,
         11,
         "",
         {{GTSC_Total, 10}, {GTSC_Visible, 3}, {TAG_DONE, 0}},
         {{GTSC_Arrows, 13}, {TAG_DONE, 0}},
         155,
         5,
         false},
        {"PGA_Freedom of a scroller",
         SCROLLER_KIND,
         160,
         11,
         "",
         {{GTSC_Total, 10}, {GTSC_Visible, 3}, {TAG_DONE, 0}},
         {{PGA_Freedom, LORIENT_VERT}, {TAG_DONE, 0}},
         100,
         5,
         false},
        {"GA_RelVerify of a scroller",
         SCROLLER_KIND,
         160,
         11,
         "",
         {{GTSC_Total, 10}, {GTSC_Visible, 3}, {TAG_DONE, 0}},
         {{GA_RelVerify, TRUE}, {GA_Immediate, TRUE}, {TAG_DONE, 0}},
         100,
         5,
         false},
        {"GTSL_LevelPlace and GTSL_MaxLevelLen",
         SLIDER_KIND,
         100,
         12,
         "Level",
         {{GTSL_LevelFormat, P("%2ld")}, {GTSL_Level, 3}, {TAG_DONE, 0}},
         {{GTSL_LevelPlace, PLACETEXT_RIGHT}, {GTSL_MaxLevelLen, 6}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"PGA_Freedom of a slider",
         SLIDER_KIND,
         100,
         12,
         "",
         {{GTSL_Level, 3}, {TAG_DONE, 0}},
         {{PGA_Freedom, LORIENT_VERT}, {TAG_DONE, 0}},
         90,
         5,
         false},
        {"GTPA_Depth",
         PALETTE_KIND,
         128,
         40,
         "",
         {{GTPA_Depth, 1}, {TAG_DONE, 0}},
         {{GTPA_Depth, 3}, {TAG_DONE, 0}},
         120,
         35,
         false},
        {"GTPA_IndicatorHeight",
         PALETTE_KIND,
         128,
         40,
         "",
         {{TAG_DONE, 0}},
         {{GTPA_IndicatorHeight, 15}, {TAG_DONE, 0}},
         10,
         5,
         false},
        {"GTNM_Border",
         NUMBER_KIND,
         80,
         14,
         "",
         {{GTNM_Number, 5}, {TAG_DONE, 0}},
         {{GTNM_Border, TRUE}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GTTX_Border",
         TEXT_KIND,
         80,
         14,
         "",
         {{GTTX_Text, P("Hi")}, {TAG_DONE, 0}},
         {{GTTX_Border, TRUE}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GA_Disabled of a text gadget",
         TEXT_KIND,
         80,
         14,
         "",
         {{GTTX_Text, P("Hi")}, {TAG_DONE, 0}},
         {{GA_Disabled, TRUE}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        {"GA_Disabled of a number gadget",
         NUMBER_KIND,
         80,
         14,
         "",
         {{TAG_DONE, 0}},
         {{GA_Disabled, TRUE}, {TAG_DONE, 0}},
         -1,
         -1,
         false},
        // And what GT_SetGadgetAttrs takes.
        {"GTCY_Labels",
         CYCLE_KIND,
         80,
         14,
         "",
         {{GTCY_Labels, P(Colours)}, {TAG_DONE, 0}},
         {{GTCY_Labels, P(two)}, {TAG_DONE, 0}},
         -1,
         -1,
         true},
        {"GTMX_Active",
         MX_KIND,
         17,
         9,
         nullptr,
         {{GTMX_Labels, P(Colours)}, {TAG_DONE, 0}},
         {{GTMX_Active, 2}, {TAG_DONE, 0}},
         -1,
         -1,
         true},
        {"GTSL_LevelFormat",
         SLIDER_KIND,
         100,
         12,
         "",
         {{GTSL_LevelFormat, P("%2ld")}, {GTSL_Level, 3}, {TAG_DONE, 0}},
         {{GTSL_LevelFormat, P("%02lx")}, {TAG_DONE, 0}},
         -1,
         -1,
         true},
        {"GTPA_ColorOffset",
         PALETTE_KIND,
         128,
         40,
         "",
         {{TAG_DONE, 0}},
         {{GTPA_ColorOffset, 4}, {TAG_DONE, 0}},
         -1,
         -1,
         true},
        {"GTPA_ColorTable",
         PALETTE_KIND,
         128,
         40,
         "",
         {{TAG_DONE, 0}},
         {{GTPA_ColorTable, P(PaletteTable)}, {TAG_DONE, 0}},
         -1,
         -1,
         true},
        {"GTLV_Selected with GTLV_ShowSelected",
         LISTVIEW_KIND,
         120,
         49,
         "",
         {{GTLV_Labels, P(&entries.list)}, {GTLV_ShowSelected, 0}, {TAG_DONE, 0}},
         {{GTLV_Selected, 2}, {TAG_DONE, 0}},
         -1,
         -1,
         true},
        {"GA_Disabled of a button",
         BUTTON_KIND,
         80,
         20,
         "Go",
         {{TAG_DONE, 0}},
         {{GA_Disabled, TRUE}, {TAG_DONE, 0}},
         -1,
         -1,
         true},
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
