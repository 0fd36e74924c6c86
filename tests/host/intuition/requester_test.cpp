// Tests of intuition's message requester, EasyRequestArgs: what its window shows (title, text
// lines, buttons), where it opens, how the formats take their arguments and what each button
// answers. A test's idle hook stands in for the user: when the requester waits, it reads the
// screen's dump and clicks the button with the label it was given.
#include "host/core/libraries.h"
#include "host/exec.h"
#include "host/intuition.h"
#include "tests/support/headless_screen.h"

#include <gtest/gtest.h>
#include <interfaces/intuition.h>
#include <nlohmann/json.hpp>
#include <proto/exec.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

IntuitionIFace *Intuition() {
    return reinterpret_cast<IntuitionIFace *>(host::IntuitionMainInterface());
}

// What the stand-in user saw, and the label it is to click.
struct User {
    std::string click;
    nlohmann::json window; // the front window when the requester waited
    int waits = 0;
};
User TheUser;

void ClickAsTheUser() {
    ++TheUser.waits;
    nlohmann::json dump = host::DumpScreen();
    if (TheUser.waits > 1 || dump["windows"].empty()) {
        // A requester that does not end on its button would wait for ever.
        std::abort();
    }
    TheUser.window = dump["windows"][0];
    for (const nlohmann::json &gadget : TheUser.window["gadgets"]) {
        if (gadget.value("kind", "") == "button" && gadget.value("label", "") == TheUser.click) {
            int x = gadget.value("left", 0) + gadget.value("width", 0) / 2;
            int y = gadget.value("top", 0) + gadget.value("height", 0) / 2;
            host::PointerMove(x, y);
            host::PointerPress(x, y, false);
            host::PointerRelease(x, y, false);
            return;
        }
    }
    std::abort();
}

Lines TextLines(const nlohmann::json &window) {
    Lines lines;
    for (const nlohmann::json &gadget : window["gadgets"]) {
        if (gadget.value("kind", "") == "text") {
            lines.push_back(gadget.value("text", ""));
        }
    }
    return lines;
}

Lines ButtonLabels(const nlohmann::json &window) {
    Lines labels;
    for (const nlohmann::json &gadget : window["gadgets"]) {
        if (gadget.value("kind", "") == "button") {
            labels.push_back(gadget.value("label", ""));
        }
    }
    return labels;
}

class RequesterTest : public testing_support::HeadlessScreenTest {
protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        // The screen installs the presenter's hook when it is made; the user's goes over it.
        Intuition()->UnlockPubScreen(nullptr, Intuition()->LockPubScreen(nullptr));
        host::SetIdleHook(ClickAsTheUser);
        TheUser = {};
    }
    // Shows the requester and clicks the button labelled click; its answer.
    static LONG Ask(const char *title, const char *text, const char *gadgets,
                    std::vector<APTR> args, const std::string &click) {
        TheUser.click = click;
        TheUser.waits = 0;
        EasyStruct easy = {sizeof(EasyStruct), 0, title, text, gadgets, nullptr, nullptr};
        return Intuition()->EasyRequestArgs(nullptr, &easy, nullptr,
                                            args.empty() ? nullptr : args.data());
    }
};

TEST_F(RequesterTest, TheWindowShowsTheTitleTheTextInLinesAndTheButtons) {
    std::string path = "ENVARC:Brindmark/BrindmarkSetup.prefs";
    std::string reason = "No space left on device";
    EXPECT_EQ(
        Ask("Brindmark Setup", "Could not write %s:\n%s", "OK", {path.data(), reason.data()}, "OK"),
        0);
    const nlohmann::json &window = TheUser.window;
    EXPECT_EQ(window.value("title", ""), "Brindmark Setup");
    EXPECT_EQ(TextLines(window), (Lines{"Could not write " + path + ":", reason}));
    EXPECT_EQ(ButtonLabels(window), (Lines{"OK"}));
    EXPECT_TRUE(window["closeGadget"].is_null());
    // Centred on the screen, and wide enough for its longest line.
    int width = window.value("width", 0);
    int height = window.value("height", 0);
    EXPECT_EQ(window.value("left", 0), (640 - width) / 2);
    EXPECT_EQ(window.value("top", 0), (480 - height) / 2);
    EXPECT_GE(window["inner"].value("width", 0), int(("Could not write " + path + ":").size()) * 8);
    EXPECT_TRUE(host::WindowViews().empty()) << "the requester's window stays open";
}

// The rightmost button answers 0, the others 1, 2, ... from the left.
TEST_F(RequesterTest, EachButtonAnswersWithItsPlace) {
    struct Row {
        const char *gadgets;
        const char *click;
        LONG answer;
        size_t buttons;
    } const rows[] = {
        {"OK", "OK", 0, 1},
        {"Yes|No", "Yes", 1, 2},
        {"Yes|No", "No", 0, 2},
        {"Yes|Maybe|No", "Yes", 1, 3},
        {"Yes|Maybe|No", "Maybe", 2, 3},
        {"Yes|Maybe|No", "No", 0, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.gadgets) + " " + row.click);
        EXPECT_EQ(Ask("Question", "Pick one", row.gadgets, {}, row.click), row.answer);
        EXPECT_EQ(ButtonLabels(TheUser.window).size(), row.buttons);
        // The buttons stand in a row, left to right in the order of the labels.
        int left = -1;
        for (const nlohmann::json &gadget : TheUser.window["gadgets"]) {
            if (gadget.value("kind", "") == "button") {
                EXPECT_GT(gadget.value("left", 0), left);
                left = gadget.value("left", 0);
            }
        }
    }
}

// The formats are read as the platform reads them; a text passed through "%s" is shown as it
// stands, whatever "%" it holds, and the buttons' arguments follow the text's.
TEST_F(RequesterTest, FormatsTakeTheirArgumentsInTurn) {
    std::string path = "Work:100% done %s/logo.png";
    std::string retry = "Retry";
    std::string file = "logo.png";
    struct Row {
        const char *text;
        const char *gadgets;
        std::vector<APTR> args;
        Lines lines;
        Lines labels;
    } const rows[] = {
        {"%s", "OK", {path.data()}, {path}, {"OK"}},
        {"%s failed",
         "%s|Cancel",
         {path.data(), retry.data()},
         {path + " failed"},
         {"Retry", "Cancel"}},
        {"%ld files, %lu, %lx, %lX",
         "OK",
         {reinterpret_cast<APTR>(intptr_t{-5}), reinterpret_cast<APTR>(uintptr_t{4000000000u}),
          reinterpret_cast<APTR>(uintptr_t{255}), reinterpret_cast<APTR>(uintptr_t{0xabc})},
         {"-5 files, 4000000000, ff, ABC"},
         {"OK"}},
        // Without "l" a number is a 16-bit value.
        {"%d and %u",
         "OK",
         {reinterpret_cast<APTR>(uintptr_t{0x1ffff}), reinterpret_cast<APTR>(uintptr_t{0x12345})},
         {"-1 and 9029"},
         {"OK"}},
        {"[%5s] [%-4ld] [%04lx] %c",
         "OK",
         {file.data(), reinterpret_cast<APTR>(intptr_t{7}), reinterpret_cast<APTR>(uintptr_t{10}),
          reinterpret_cast<APTR>(uintptr_t{'!'})},
         {"[logo.png] [7   ] [000a] !"},
         {"OK"}},
        {"100%% sure\n\nlast %q", "OK", {}, {"100% sure", "", "last %q"}, {"OK"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        Ask("Format", row.text, row.gadgets, row.args, row.labels.back());
        EXPECT_EQ(TextLines(TheUser.window), row.lines);
        EXPECT_EQ(ButtonLabels(TheUser.window), row.labels);
    }
}

// The caller's windows are not served while the requester waits: their messages stay queued.
TEST_F(RequesterTest, TheCallersWindowKeepsItsMessagesUntilTheRequesterEnds) {
    Window *window = Intuition()->OpenWindowTags(
        nullptr, WA_Left, 0, WA_Top, 0, WA_Width, 200, WA_Height, 100, WA_Title, "Caller", WA_Flags,
        WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_ACTIVATE, WA_IDCMP, IDCMP_CLOSEWINDOW, TAG_DONE);
    ASSERT_NE(window, nullptr);
    host::PointerPress(5, 5, false);
    host::PointerRelease(5, 5, false);
    EXPECT_EQ(Ask("Brindmark Setup", "Text", "OK", {}, "OK"), 0);
    EXPECT_EQ(TheUser.window.value("title", ""), "Brindmark Setup") << "not in front";
    int closes = 0;
    while (Message *message = IExec->GetMsg(window->UserPort)) {
        closes += reinterpret_cast<IntuiMessage *>(message)->Class == IDCMP_CLOSEWINDOW;
        IExec->ReplyMsg(message);
    }
    EXPECT_EQ(closes, 1);
    Intuition()->CloseWindow(window);
}

} // namespace
