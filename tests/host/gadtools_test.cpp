// Tests of the host's GadTools through its interface and the gadget classes it binds: chains,
// visual information, attributes, and what the buttons, choices, text fields and palette do with
// clicks and keys, read back from the dump record and from GT_GetGadgetAttrs.
#include "tests/host/gadtools_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

const char *const Colours[] = {"Red", "Green", "Blue", nullptr};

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
    EXPECT_EQ(Press(field, site, K::Tab), host::KeyResult::NextField);
    ASSERT_EQ(site.reports.size(), 2u);
    EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP);
    EXPECT_EQ(site.reports[1].idcmpClass, IDCMP_GADGETUP);
    EXPECT_TRUE(ClassOf(field).TakesKeys());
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
    Click(box, site, -1, 3);
    Click(box, site, 3, 3);
    EXPECT_EQ(Dump(box)["checked"], false);
    ASSERT_EQ(site.reports.size(), 2u);
    EXPECT_EQ(site.reports[0].code, 1);
    EXPECT_EQ(site.reports[1].code, 0);
    GT()->GT_SetGadgetAttrs(box, nullptr, nullptr, GTCB_Checked, TRUE, TAG_DONE);
    EXPECT_EQ(Dump(box)["checked"], true);
}

TEST_F(GadToolsTest, MxChoosesTheButtonPressedOnceItHasItsLabels) {
    struct Gadget *mx = Make(MX_KIND, 17, 9, nullptr, GTMX_Active, 0, GTMX_Spacing, 4, TAG_DONE);
    RecordingSite site;
    Click(mx, site, 5, 5);
    EXPECT_TRUE(site.reports.empty()) << "no labels, no choice";
    GT()->GT_SetGadgetAttrs(mx, nullptr, nullptr, GTMX_Labels, Colours, TAG_DONE);
    EXPECT_EQ(mx->Height, 3 * 9 + 2 * 4);
    struct Row {
        int y;
        int expected; // -1: no report
    };
    const Row rows[] = {{2 * 13 + 1, 2}, {10, -1}, {13, 1}, {0, 0}};
    for (const Row &row : rows) {
        site.reports.clear();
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
}

TEST_F(GadToolsTest, PaletteOffersTwoToTheDepthColoursAndAtLeastTwo) {
    struct Row {
        LONG depth;
        int colours;
    };
    const Row rows[] = {{0, 2}, {1, 2}, {2, 4}, {3, 8}};
    for (const Row &row : rows) {
        struct Gadget *palette = Make(PALETTE_KIND, 128, 40, "Pen", GTPA_Depth, row.depth,
                                      GTPA_Color, 1, GTPA_IndicatorHeight, 15, TAG_DONE);
        EXPECT_EQ(Dump(palette)["color"], 1);
        RecordingSite site;
        // The bottom right corner of the grid is the last colour.
        Click(palette, site, 126, 38);
        ASSERT_EQ(site.reports.size(), 1u) << "depth " << row.depth;
        EXPECT_EQ(site.reports[0].code, row.colours - 1) << "depth " << row.depth;
        Click(palette, site, 2, 20);
        EXPECT_EQ(GetLong(palette, GTPA_Color), 0) << "depth " << row.depth;
    }
}

TEST_F(GadToolsTest, NumberAndTextShowWhatTheyAreGiven) {
    struct Gadget *number = Make(NUMBER_KIND, 80, 14, "Pi", GTNM_Number, 314159, TAG_DONE);
    char text[] = "Hello";
    struct Gadget *shown = Make(TEXT_KIND, 80, 14, "Say", GTTX_Text, text, TAG_DONE);
    struct Gadget *empty = Make(TEXT_KIND, 80, 14, "Title", TAG_DONE);
    text[0] = 'J';
    EXPECT_EQ(
        Dump(number),
        nlohmann::json(
            {{"kind", "number"}, {"label", "Pi"}, {"labelPlace", "left"}, {"number", 314159}}));
    EXPECT_EQ(Dump(shown)["text"], "Hello");
    EXPECT_EQ(Dump(empty)["text"], "");
    EXPECT_EQ(Dump(empty)["kind"], "text");
    GT()->GT_SetGadgetAttrs(number, nullptr, nullptr, GTNM_Number, -3, TAG_DONE);
    EXPECT_EQ(GetLong(number, GTNM_Number), -3);
}

} // namespace
