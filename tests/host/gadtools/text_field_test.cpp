// Tests of host/gadtools/text_field.cpp: editing the string and integer fields with keys and
// clicks, their texts and numbers, and the view that follows the cursor.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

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

} // namespace
