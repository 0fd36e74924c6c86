// Tests of the host's intuition: window geometry, which messages reach a window, the close,
// depth and drag gadgets, gadget routing with a small test gadget class, ports and their owners.
#include "host/intuition.h"
#include "tests/support/headless_screen.h"

#include "host/core/clock.h"

#include "host/core/libraries.h"

#include <gtest/gtest.h>
#include <interfaces/graphics.h>
#include <interfaces/intuition.h>
#include <nlohmann/json.hpp>
#include <proto/exec.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

IntuitionIFace *Intuition() {
    return reinterpret_cast<IntuitionIFace *>(host::IntuitionMainInterface());
}

// A gadget that paints its box in one pen and writes down what reached it.
class TestGadget final : public host::GadgetClass {
public:
    explicit TestGadget(bool takesKeys = false) : takesKeys_(takesKeys) {}

    void Render(const Gadget *gadget, const host::Canvas &canvas) override {
        host::FillRect(canvas, gadget->LeftEdge, gadget->TopEdge,
                       gadget->LeftEdge + gadget->Width - 1, gadget->TopEdge + gadget->Height - 1,
                       host::FillPen);
    }
    void PointerDown(Gadget *, host::GadgetSite &site, const host::PointerEvent &event) override {
        Note("down " + std::to_string(event.x) + "," + std::to_string(event.y) +
             (event.shift ? " shift" : ""));
        site.Report(IDCMP_GADGETDOWN, 1);
    }
    void PointerUp(Gadget *, host::GadgetSite &site, const host::PointerEvent &,
                   bool inside) override {
        Note(inside ? "up inside" : "up outside");
        if (inside) {
            site.Report(IDCMP_GADGETUP, 2);
        }
    }
    void Tick(Gadget *, host::GadgetSite &, const host::PointerEvent &event) override {
        Note("tick " + std::to_string(event.x) + "," + std::to_string(event.y));
    }
    bool TakesKeys() const override { return takesKeys_; }
    void GainFocus(Gadget *, host::GadgetSite &) override { Note("focus"); }
    void LoseFocus(Gadget *, host::GadgetSite &) override { Note("blur"); }
    host::KeyResult Key(Gadget *, host::GadgetSite &, const host::KeyPress &key) override {
        switch (key.key) {
        case host::KeyPress::Key::Return:
            Note("return");
            return host::KeyResult::EndEdit;
        case host::KeyPress::Key::Tab:
            Note(key.shift ? "shift tab" : "tab");
            return key.shift ? host::KeyResult::PreviousField : host::KeyResult::NextField;
        default:
            Note(std::string("key ") + key.character);
            return host::KeyResult::Handled;
        }
    }
    void Describe(const Gadget *, nlohmann::json &out) const override { out["kind"] = "test"; }

    std::vector<std::string> calls;

private:
    void Note(const std::string &call) { calls.push_back(call); }
    bool takesKeys_;
};

struct Taken {
    ULONG cls;
    UWORD code;
    APTR address;
    WORD mouseX;
    WORD mouseY;
};

// Takes and replies every message queued in a port.
std::vector<Taken> TakeAll(MsgPort *port) {
    std::vector<Taken> taken;
    while (Message *message = IExec->GetMsg(port)) {
        auto *im = reinterpret_cast<IntuiMessage *>(message);
        taken.push_back({im->Class, im->Code, im->IAddress, im->MouseX, im->MouseY});
        IExec->ReplyMsg(message);
    }
    return taken;
}

class IntuitionTest : public testing_support::HeadlessScreenTest {
protected:
    void TearDown() override {
        for (Window *window : opened_) {
            Intuition()->CloseWindow(window);
        }
        HeadlessScreenTest::TearDown();
    }

    Window *Open(LONG left, LONG top, LONG width, LONG height, ULONG flags, ULONG idcmp,
                 const char *title = nullptr) {
        Window *window = Intuition()->OpenWindowTags(
            nullptr, WA_Title, title, WA_Left, left, WA_Top, top, WA_Width, width, WA_Height,
            height, WA_Flags, flags, WA_IDCMP, idcmp, TAG_DONE);
        if (window != nullptr) {
            opened_.push_back(window);
        }
        return window;
    }
    void Close(Window *window) {
        std::erase(opened_, window);
        Intuition()->CloseWindow(window);
    }
    static uint8_t ScreenPen(int x, int y) {
        const host::PixelBuffer &screen = host::ComposeScreen();
        return screen.pens[size_t(y) * screen.width + x];
    }
    static void Click(int x, int y, bool shift = false) {
        host::PointerMove(x, y);
        host::PointerPress(x, y, shift);
        host::PointerRelease(x, y, shift);
    }

    std::vector<Window *> opened_;
};

constexpr ULONG Frame = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET;

TEST_F(IntuitionTest, WindowsHaveTheFrameTheirFlagsAskFor) {
    const struct {
        const char *name;
        ULONG flags;
        const char *title;
        BYTE left, top, right, bottom;
    } rows[] = {
        {"editor-like", Frame | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE, " Setup", 4, 11, 4, 2},
        {"title only", 0, "Title", 4, 11, 4, 2},
        {"close gadget only", WFLG_CLOSEGADGET, nullptr, 4, 11, 4, 2},
        {"no title bar", 0, nullptr, 4, 2, 4, 2},
        {"borderless", WFLG_BORDERLESS | Frame, nullptr, 0, 0, 0, 0},
    };
    for (const auto &row : rows) {
        Window *window = Open(50, 70, 320, 200, row.flags, IDCMP_CLOSEWINDOW, row.title);
        ASSERT_NE(window, nullptr) << row.name;
        EXPECT_EQ(window->LeftEdge, 50) << row.name;
        EXPECT_EQ(window->TopEdge, 70) << row.name;
        EXPECT_EQ(window->Width, 320) << row.name;
        EXPECT_EQ(window->Height, 200) << row.name;
        EXPECT_EQ(window->BorderLeft, row.left) << row.name;
        EXPECT_EQ(window->BorderTop, row.top) << row.name;
        EXPECT_EQ(window->BorderRight, row.right) << row.name;
        EXPECT_EQ(window->BorderBottom, row.bottom) << row.name;
        EXPECT_EQ(window->GZZWidth, 320 - row.left - row.right) << row.name;
        EXPECT_EQ(window->GZZHeight, 200 - row.top - row.bottom) << row.name;
        ASSERT_NE(window->UserPort, nullptr) << row.name;
        EXPECT_TRUE(IsListEmpty(&window->UserPort->mp_MsgList)) << row.name;
        EXPECT_NE(window->RPort, nullptr) << row.name;
        EXPECT_EQ(window->WScreen, host::DefaultScreen()) << row.name;
        Close(window);
    }
}

TEST_F(IntuitionTest, WindowWithoutClassesHasNoPortAndSizeFailuresGiveNull) {
    Window *quiet = Open(0, 0, 100, 50, 0, 0);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(quiet->UserPort, nullptr);
    EXPECT_EQ(Open(0, 0, 0, 50, 0, 0), nullptr);
    EXPECT_EQ(Open(0, 0, 100, -5, 0, 0), nullptr);

    setenv("AMIGA_HOST_FAIL", "OpenWindow", 1);
    EXPECT_EQ(Open(0, 0, 100, 50, 0, IDCMP_CLOSEWINDOW), nullptr);
}

// A window opened from tags alone is fitted onto the 640 x 480 screen: moved first, then shrunk,
// but not below its minimum size. Without auto-adjust a window must lie on the screen as asked.
TEST_F(IntuitionTest, AWindowThatDoesNotFitIsMovedOntoTheScreenThenShrunk) {
    constexpr LONG Unset = -1;
    const struct {
        const char *name;
        LONG left, top, width, height;
        LONG minWidth, minHeight; // Unset: no tag
        LONG autoAdjust;          // Unset: no tag
        bool opens;
        int wantLeft, wantTop, wantWidth, wantHeight;
    } rows[] = {
        {"fits", 10, 20, 200, 100, Unset, Unset, Unset, true, 10, 20, 200, 100},
        {"off left and top", -50, -30, 200, 100, Unset, Unset, Unset, true, 0, 0, 200, 100},
        {"off right and bottom", 600, 470, 200, 100, Unset, Unset, Unset, true, 440, 380, 200, 100},
        {"wider than the screen", 100, 50, 800, 100, Unset, Unset, Unset, true, 0, 50, 640, 100},
        {"taller, minimum allows", 30, 100, 100, 600, Unset, 300, Unset, true, 30, 0, 100, 480},
        {"taller, minimum too big", 30, 100, 100, 600, Unset, 500, Unset, false, 0, 0, 0, 0},
        {"wider, minimum too big", 0, 0, 900, 100, 700, Unset, TRUE, false, 0, 0, 0, 0},
        {"both ways, no minimum", -9, -9, 2000, 2000, Unset, Unset, Unset, true, 0, 0, 640, 480},
        {"no auto-adjust, fits", 10, 20, 200, 100, Unset, Unset, FALSE, true, 10, 20, 200, 100},
        {"no auto-adjust, edge to edge", 0, 0, 640, 480, Unset, Unset, FALSE, true, 0, 0, 640, 480},
        {"no auto-adjust, off the right", 600, 20, 200, 100, Unset, Unset, FALSE, false, 0, 0, 0,
         0},
        {"no auto-adjust, off the top", 10, -1, 200, 100, Unset, Unset, FALSE, false, 0, 0, 0, 0},
        {"no auto-adjust, too big", 0, 0, 800, 100, Unset, Unset, FALSE, false, 0, 0, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<TagItem> tags = {{WA_Left, static_cast<uintptr_t>(row.left)},
                                     {WA_Top, static_cast<uintptr_t>(row.top)},
                                     {WA_Width, static_cast<uintptr_t>(row.width)},
                                     {WA_Height, static_cast<uintptr_t>(row.height)},
                                     {WA_Flags, Frame},
                                     {WA_IDCMP, IDCMP_CLOSEWINDOW}};
        if (row.minWidth != Unset) {
            tags.push_back({WA_MinWidth, static_cast<uintptr_t>(row.minWidth)});
        }
        if (row.minHeight != Unset) {
            tags.push_back({WA_MinHeight, static_cast<uintptr_t>(row.minHeight)});
        }
        if (row.autoAdjust != Unset) {
            tags.push_back({WA_AutoAdjust, static_cast<uintptr_t>(row.autoAdjust)});
        }
        tags.push_back({TAG_DONE, 0});
        Window *window = Intuition()->OpenWindowTagList(nullptr, tags.data());
        ASSERT_EQ(window != nullptr, row.opens);
        if (window == nullptr) {
            continue;
        }
        EXPECT_EQ(window->LeftEdge, row.wantLeft);
        EXPECT_EQ(window->TopEdge, row.wantTop);
        EXPECT_EQ(window->Width, row.wantWidth);
        EXPECT_EQ(window->Height, row.wantHeight);
        EXPECT_EQ(window->GZZWidth, row.wantWidth - window->BorderLeft - window->BorderRight);
        EXPECT_EQ(window->GZZHeight, row.wantHeight - window->BorderTop - window->BorderBottom);
        Intuition()->CloseWindow(window);
    }
}

TEST_F(IntuitionTest, ScreenLocksAreCountedAndNoneMeansNoScreen) {
    Screen *screen = Intuition()->LockPubScreen(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Width, 640);
    EXPECT_EQ(screen->Height, 480);
    EXPECT_EQ(Intuition()->LockPubScreen(nullptr), screen);
    EXPECT_EQ(host::PubScreenLockCount(), 2);
    Intuition()->UnlockPubScreen(nullptr, screen);
    Intuition()->UnlockPubScreen(nullptr, screen);
    EXPECT_EQ(host::PubScreenLockCount(), 0);
    host::DiscardScreen();

    setenv("AMIGA_HOST_SCREEN", "800x600", 1);
    screen = Intuition()->LockPubScreen(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Width, 800);
    Intuition()->UnlockPubScreen(nullptr, screen);
    host::DiscardScreen();

    setenv("AMIGA_HOST_SCREEN", "none", 1);
    EXPECT_EQ(Intuition()->LockPubScreen(nullptr), nullptr);
    EXPECT_EQ(host::PubScreenLockCount(), 0);
    EXPECT_EQ(Open(0, 0, 100, 50, 0, 0), nullptr);
}

// The default public screen goes by "Workbench"; no other name is a screen. To unlock, a name
// says which screen and the pointer counts only without one.
TEST_F(IntuitionTest, PublicScreensAreFoundAndUnlockedByName) {
    Screen *screen = Intuition()->LockPubScreen("Workbench");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen, host::DefaultScreen());
    EXPECT_EQ(Intuition()->LockPubScreen("workbench"), nullptr);
    EXPECT_EQ(Intuition()->LockPubScreen("Elsewhere"), nullptr);
    EXPECT_EQ(Intuition()->LockPubScreen(""), nullptr);
    EXPECT_EQ(host::PubScreenLockCount(), 1);

    const struct {
        const char *name;
        bool withScreen;
        int left; // locks after the unlock, from two
    } rows[] = {
        {"Workbench", false, 1}, {"Workbench", true, 1},
        {nullptr, true, 1},      {"Elsewhere", true, 2}, // the name counts, not the screen
        {nullptr, false, 2},
    };
    Intuition()->UnlockPubScreen(nullptr, screen);
    for (const auto &row : rows) {
        Intuition()->LockPubScreen(nullptr);
        Intuition()->LockPubScreen(nullptr);
        Intuition()->UnlockPubScreen(row.name, row.withScreen ? screen : nullptr);
        EXPECT_EQ(host::PubScreenLockCount(), row.left)
            << (row.name != nullptr ? row.name : "no name") << (row.withScreen ? ", screen" : "");
        while (host::PubScreenLockCount() > 0) {
            Intuition()->UnlockPubScreen(nullptr, screen);
        }
    }
}

TEST_F(IntuitionTest, OnlyTheClassesAWindowAsksForReachIt) {
    Window *buttons = Open(100, 100, 200, 100, Frame | WFLG_REPORTMOUSE, IDCMP_MOUSEBUTTONS);
    ASSERT_NE(buttons, nullptr);
    Click(150, 150);
    Click(105, 105); // the close gadget: no IDCMP_CLOSEWINDOW asked for
    const std::vector<Taken> taken = TakeAll(buttons->UserPort);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].cls, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(taken[0].code, SELECTDOWN);
    EXPECT_EQ(taken[0].mouseX, 50); // relative to the window's corner
    EXPECT_EQ(taken[0].mouseY, 50);
    EXPECT_EQ(taken[1].code, SELECTUP);

    Window *moves = Open(400, 100, 100, 100, WFLG_REPORTMOUSE | WFLG_ACTIVATE,
                         IDCMP_MOUSEMOVE | IDCMP_CLOSEWINDOW);
    host::PointerMove(420, 130);
    host::PointerMove(420, 130); // staying put is no move
    host::PointerMove(421, 131);
    const std::vector<Taken> moved = TakeAll(moves->UserPort);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[1].cls, IDCMP_MOUSEMOVE);
    EXPECT_EQ(moved[1].mouseX, 21);
    EXPECT_TRUE(TakeAll(buttons->UserPort).empty()); // moves go to the active window only
}

TEST_F(IntuitionTest, CloseGadgetReportsOnReleaseInsideIt) {
    Window *window = Open(100, 100, 200, 100, Frame, IDCMP_CLOSEWINDOW);
    host::PointerPress(105, 105, false);
    host::PointerRelease(160, 160, false); // let go elsewhere: no close
    EXPECT_TRUE(TakeAll(window->UserPort).empty());

    host::PointerPress(105, 105, false);
    EXPECT_TRUE(IsListEmpty(&window->UserPort->mp_MsgList)); // nothing until the release
    host::PointerRelease(106, 106, false);
    ASSERT_FALSE(IsListEmpty(&window->UserPort->mp_MsgList));
    auto *message = reinterpret_cast<IntuiMessage *>(IExec->GetMsg(window->UserPort));
    EXPECT_EQ(message->Class, IDCMP_CLOSEWINDOW);
    EXPECT_EQ(message->IDCMPWindow, window);
    EXPECT_NE(message->ExecMessage.mn_ReplyPort, nullptr);
    IExec->ReplyMsg(&message->ExecMessage);

    const host::WindowView view = host::WindowViews().front();
    ASSERT_TRUE(view.closeGadget.has_value());
    EXPECT_EQ(view.closeGadget->left, 100);
    EXPECT_EQ(view.closeGadget->top, 100);
}

TEST_F(IntuitionTest, DepthGadgetAndClicksArrangeAndActivateWindows) {
    Window *back = Open(50, 50, 200, 150, Frame, IDCMP_CLOSEWINDOW, "back");
    Window *front = Open(100, 100, 200, 150, Frame, IDCMP_CLOSEWINDOW, "front");
    auto titles = [] {
        std::vector<std::string> order;
        for (const host::WindowView &view : host::WindowViews()) {
            order.push_back(view.title);
        }
        return order;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"front", "back"}));
    EXPECT_EQ(host::DefaultScreen()->FirstWindow, front);
    EXPECT_EQ(front->NextWindow, back);

    Click(100 + 200 - 5, 105); // the front window's depth gadget sends it back
    EXPECT_EQ(titles(), (std::vector<std::string>{"back", "front"}));
    EXPECT_EQ(ScreenPen(120, 120), host::BackgroundPen); // "back" now covers the overlap

    Click(50 + 200 - 5, 55); // and the other way round
    EXPECT_EQ(titles(), (std::vector<std::string>{"front", "back"}));

    // The clicked window's title bar is drawn active, the other's not.
    Click(160, 105);
    EXPECT_EQ(ScreenPen(160, 102), host::FillPen);
    EXPECT_EQ(ScreenPen(60, 52), host::BackgroundPen);
}

// The presenter shows only the rows a composition changed: every row at first, then the rows a
// window covers when it opens, moves or closes, and none when nothing moved.
TEST_F(IntuitionTest, EachCompositionTellsTheBandOfRowsThatChanged) {
    using Band = std::pair<int, int>;
    auto changed = [] {
        host::ComposeScreen();
        const host::RowBand band = host::TakeChangedRows();
        return Band{band.first, band.last};
    };
    Screen *screen = Intuition()->LockPubScreen(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(changed(), (Band{0, 480}));
    EXPECT_EQ(changed(), (Band{0, 0}));
    Window *window = Open(100, 50, 200, 100, Frame | WFLG_ACTIVATE, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(changed(), (Band{50, 150}));
    EXPECT_EQ(changed(), (Band{0, 0}));
    // Dragged down by 200 over two compositions before the band is taken: it covers both.
    host::PointerMove(150, 55);
    host::PointerPress(150, 55, false);
    host::PointerMove(150, 155);
    host::ComposeScreen();
    host::PointerMove(150, 255);
    host::PointerRelease(150, 255, false);
    ASSERT_EQ(window->TopEdge, 250);
    EXPECT_EQ(changed(), (Band{50, 350}));
    Close(window);
    EXPECT_EQ(changed(), (Band{250, 350}));
    Intuition()->UnlockPubScreen(nullptr, screen);
}

TEST_F(IntuitionTest, DraggingTheTitleBarMovesTheWindow) {
    Window *window = Open(100, 100, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
    host::PointerMove(150, 105);
    host::PointerPress(150, 105, false);
    host::PointerMove(0, 0);
    host::PointerMove(200, 300);
    host::PointerRelease(200, 300, false);
    EXPECT_EQ(window->LeftEdge, 150);
    EXPECT_EQ(window->TopEdge, 295);
    EXPECT_TRUE(TakeAll(window->UserPort).empty());
    EXPECT_EQ(ScreenPen(180, 297), host::FillPen); // its active title bar went along
}

TEST_F(IntuitionTest, ClosingTheActiveWindowActivatesTheFrontOne) {
    Open(0, 20, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
    Window *requester = Open(300, 300, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
    EXPECT_NE(ScreenPen(150, 25), host::FillPen); // the first one's title bar, inactive
    Close(requester);
    EXPECT_EQ(ScreenPen(150, 25), host::FillPen);
}

TEST_F(IntuitionTest, ADraggedWindowStaysWhollyOnTheScreen) {
    // The window is 200 x 100; the screen is 640 x 480. The pointer holds the title bar 50
    // pixels from the window's left edge and 5 from its top.
    const struct {
        int x, y;
        int left, top;
    } rows[] = {
        {300, -300, 250, 0},    // above the screen: the window stops at the top
        {-1000, 200, 0, 195},   // far left: at the left edge
        {2000, 2000, 440, 380}, // far right and below: at the other edges
        {340, 245, 290, 240},   // anywhere between: where the pointer takes it
    };
    for (const auto &row : rows) {
        Window *window = Open(100, 100, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
        host::PointerMove(150, 105);
        host::PointerPress(150, 105, false);
        host::PointerMove(row.x, row.y);
        host::PointerRelease(row.x, row.y, false);
        EXPECT_EQ(window->LeftEdge, row.left) << row.x << "," << row.y;
        EXPECT_EQ(window->TopEdge, row.top) << row.x << "," << row.y;
        Close(window);
    }
}

// Ticks come ten a second, timed from when the window became active, to the active window
// only and only when it asks for them; one waiting in its port holds back the next.
TEST_F(IntuitionTest, TicksGoToTheActiveWindowThatAsksForThemOneAtATime) {
    Window *quiet = Open(0, 20, 200, 100, Frame, IDCMP_CLOSEWINDOW | IDCMP_MOUSEBUTTONS);
    Window *ticking = Open(300, 20, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_INTUITICKS);
    auto ticksIn = [](Window *window) {
        int ticks = 0;
        for (const Taken &taken : TakeAll(window->UserPort)) {
            ticks += taken.cls == IDCMP_INTUITICKS;
        }
        return ticks;
    };
    host::TickOutcome outcome = host::DeliverTicks();
    EXPECT_FALSE(outcome.delivered);
    EXPECT_EQ(outcome.untilNextMicros, std::optional<uint64_t>(100000));

    const struct {
        uint32_t ticks; // of 1/50 s, before the presenter's next call
        bool delivered;
        uint64_t untilNext;
        bool take; // the program takes its messages after the call
        int taken;
    } rows[] = {
        {4, false, 20000, true, 0},  {1, true, 100000, false, 0}, // the first, left waiting
        {25, true, 100000, true, 1},                              // five more: still one
        {7, true, 60000, true, 1},   {3, true, 100000, true, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ticks);
        host::SleepTicks(row.ticks);
        outcome = host::DeliverTicks();
        EXPECT_EQ(outcome.delivered, row.delivered);
        EXPECT_EQ(outcome.untilNextMicros, std::optional<uint64_t>(row.untilNext));
        if (row.take) {
            EXPECT_EQ(ticksIn(ticking), row.taken);
        }
    }

    // Another window active: no ticks, and nothing for the presenter to wake up for.
    Click(100, 60);
    TakeAll(quiet->UserPort);
    host::SleepTicks(50);
    outcome = host::DeliverTicks();
    EXPECT_FALSE(outcome.delivered);
    EXPECT_FALSE(outcome.untilNextMicros.has_value());
    EXPECT_EQ(ticksIn(ticking), 0);
    EXPECT_EQ(ticksIn(quiet), 0);

    // Active again, it is timed from now.
    Click(400, 60);
    EXPECT_FALSE(host::DeliverTicks().delivered);
    host::SleepTicks(4);
    EXPECT_FALSE(host::DeliverTicks().delivered);
    host::SleepTicks(1);
    EXPECT_TRUE(host::DeliverTicks().delivered);
    EXPECT_EQ(ticksIn(ticking), 1);
}

class GadgetRouting : public IntuitionTest {
protected:
    void SetUp() override {
        IntuitionTest::SetUp();
        window_ = Open(100, 100, 300, 200, Frame | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE,
                       IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEBUTTONS);
        ASSERT_NE(window_, nullptr);
        const Gadget boxes[] = {
            {nullptr, 10, 10, 40, 20, 0, 0, 0, {}, {}, {}, 0, {}, 1, {}},
            {nullptr, 10, 40, 40, 20, 0, 0, 0, {}, {}, {}, 0, {}, 2, {}},
            {nullptr, 10, 70, 40, 20, 0, 0, 0, {}, {}, {}, 0, {}, 3, {}},
        };
        for (int i = 0; i < 3; i++) {
            gadgets_[i] = boxes[i];
            gadgets_[i].NextGadget = i < 2 ? &gadgets_[i + 1] : nullptr;
        }
        // The two fields are in the window's Tab cycle.
        gadgets_[1].Flags = GFLG_TABCYCLE;
        gadgets_[2].Flags = GFLG_TABCYCLE;
        host::SetGadgetClass(&gadgets_[0], &button_);
        host::SetGadgetClass(&gadgets_[1], &field_);
        host::SetGadgetClass(&gadgets_[2], &otherField_);
        Intuition()->AddGList(window_, gadgets_, 0, -1, nullptr);
        Intuition()->RefreshGList(gadgets_, window_, nullptr, -1);
        TakeAll(window_->UserPort);
    }
    void TearDown() override {
        for (const Gadget &gadget : gadgets_) {
            host::SetGadgetClass(&gadget, nullptr);
        }
        IntuitionTest::TearDown();
    }
    // Screen coordinates of a point of the inner area.
    int X(int innerX) const { return window_->LeftEdge + window_->BorderLeft + innerX; }
    int Y(int innerY) const { return window_->TopEdge + window_->BorderTop + innerY; }

    Window *window_ = nullptr;
    Gadget gadgets_[3]{};
    TestGadget button_;
    TestGadget field_{true};
    TestGadget otherField_{true};
};

TEST_F(GadgetRouting, GadgetsDrawInTheInnerAreaAndReportWithThemselvesAsAddress) {
    EXPECT_EQ(window_->FirstGadget, &gadgets_[0]);
    EXPECT_EQ(ScreenPen(X(10), Y(10)), host::FillPen);
    EXPECT_EQ(ScreenPen(X(49), Y(29)), host::FillPen);
    EXPECT_EQ(ScreenPen(X(50), Y(29)), host::BackgroundPen);

    Click(X(15), Y(12), true);
    EXPECT_EQ(button_.calls, (std::vector<std::string>{"down 5,2 shift", "up inside"}));
    const std::vector<Taken> taken = TakeAll(window_->UserPort);
    ASSERT_EQ(taken.size(), 2u); // no mouse buttons for a press on a gadget
    EXPECT_EQ(taken[0].cls, IDCMP_GADGETDOWN);
    EXPECT_EQ(taken[1].cls, IDCMP_GADGETUP);
    EXPECT_EQ(taken[1].code, 2);
    EXPECT_EQ(taken[1].address, &gadgets_[0]);

    host::PointerPress(X(15), Y(12), false);
    host::PointerRelease(X(150), Y(150), false);
    EXPECT_EQ(button_.calls.back(), "up outside");
}

TEST_F(GadgetRouting, DisabledGadgetIsGhostedAndGetsNothing) {
    gadgets_[0].Flags |= GFLG_DISABLED;
    host::RefreshGadget(window_, &gadgets_[0]);
    int dots = 0;
    for (int x = 0; x < 8; x++) {
        dots += ScreenPen(X(10 + x), Y(10)) == host::ShadowPen;
    }
    EXPECT_EQ(dots, 2); // every fourth pixel of a row

    Click(X(15), Y(12));
    EXPECT_TRUE(button_.calls.empty());
    const std::vector<Taken> taken = TakeAll(window_->UserPort);
    ASSERT_EQ(taken.size(), 2u); // a press on the window itself
    EXPECT_EQ(taken[0].cls, IDCMP_MOUSEBUTTONS);
}

TEST_F(GadgetRouting, KeysGoToTheGadgetHoldingTheKeyboard) {
    host::KeyDown({host::KeyPress::Key::Character, 'a', false});
    EXPECT_TRUE(field_.calls.empty()); // nobody holds it yet

    Click(X(15), Y(45));
    host::KeyDown({host::KeyPress::Key::Character, 'b', false});
    host::KeyDown({host::KeyPress::Key::Tab, 0, false});
    host::KeyDown({host::KeyPress::Key::Character, 'c', false});
    host::KeyDown({host::KeyPress::Key::Return, 0, false});
    host::KeyDown({host::KeyPress::Key::Character, 'd', false});
    // A field that ends its editing gives the keyboard up, and is told so, as for a press
    // elsewhere: it no longer shows a cursor. The press that gives it the keyboard comes first.
    EXPECT_EQ(field_.calls,
              (std::vector<std::string>{"down 5,5", "focus", "up inside", "key b", "tab", "blur"}));
    EXPECT_EQ(otherField_.calls, (std::vector<std::string>{"focus", "key c", "return", "blur"}));

    // A press elsewhere takes the keyboard away.
    Click(X(15), Y(75));
    Click(X(200), Y(150));
    EXPECT_EQ(otherField_.calls.back(), "blur");
    host::KeyDown({host::KeyPress::Key::Character, 'e', false});
    EXPECT_EQ(otherField_.calls.back(), "blur");
}

// A press held on a gadget is ticked, with the pointer where it is now, only in a window that
// asks for ticks, and only until the button comes up.
TEST_F(GadgetRouting, AHeldGadgetIsTickedOnlyInAWindowThatAsksForTicks) {
    host::PointerMove(X(15), Y(12));
    host::PointerPress(X(15), Y(12), false);
    host::DeliverTicks();
    host::SleepTicks(10);
    host::DeliverTicks();
    EXPECT_EQ(button_.calls, (std::vector<std::string>{"down 5,2"}));

    ASSERT_TRUE(Intuition()->ModifyIDCMP(window_, window_->IDCMPFlags | IDCMP_INTUITICKS));
    host::DeliverTicks();
    host::SleepTicks(5);
    host::DeliverTicks();
    host::PointerMove(X(100), Y(12)); // held, but off the gadget
    host::SleepTicks(5);
    host::DeliverTicks();
    host::PointerRelease(X(100), Y(12), false);
    host::SleepTicks(10);
    host::DeliverTicks();
    EXPECT_EQ(button_.calls,
              (std::vector<std::string>{"down 5,2", "tick 5,2", "tick 90,2", "up outside"}));
}

// Tab and shift-Tab move the keyboard along the gadgets of the Tab cycle in list order, wrapping
// round, and end the edit with GADGETUP code 9; a field alone in the cycle, or out of it, keeps
// the keyboard and nothing is sent.
TEST_F(GadgetRouting, TabMovesTheKeyboardAlongTheTabCycleOnly) {
    const struct {
        const char *name;
        int from; // the field clicked into, 1 or 2
        bool shift;
        UWORD flags[2]; // of fields 1 and 2
        int to;         // the field then holding the keyboard, 0: the one it was in
    } rows[] = {
        {"Tab goes on to the next field", 1, false, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 2},
        {"Tab from the last field wraps round", 2, false, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 1},
        {"shift-Tab goes back", 2, true, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 1},
        {"shift-Tab from the first field wraps round", 1, true, {GFLG_TABCYCLE, GFLG_TABCYCLE}, 2},
        {"a field alone in the cycle keeps it", 1, false, {GFLG_TABCYCLE, 0}, 0},
        {"a field out of the cycle keeps it", 1, false, {0, GFLG_TABCYCLE}, 0},
        {"a disabled field is no part of the cycle",
         1,
         false,
         {GFLG_TABCYCLE, GFLG_TABCYCLE | GFLG_DISABLED},
         0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        gadgets_[1].Flags = row.flags[0];
        gadgets_[2].Flags = row.flags[1];
        Click(X(15), Y(row.from == 1 ? 45 : 75));
        TakeAll(window_->UserPort);
        TestGadget &from = row.from == 1 ? field_ : otherField_;
        from.calls.clear();
        host::KeyDown({host::KeyPress::Key::Tab, 0, row.shift});
        host::KeyDown({host::KeyPress::Key::Character, 'x', false});
        const std::vector<Taken> taken = TakeAll(window_->UserPort);
        const int holder = row.to != 0 ? row.to : row.from;
        TestGadget &typedInto = holder == 1 ? field_ : otherField_;
        EXPECT_EQ(typedInto.calls.back(), "key x");
        if (row.to == 0) {
            EXPECT_TRUE(taken.empty());
        } else {
            ASSERT_EQ(taken.size(), 1u);
            EXPECT_EQ(taken[0].cls, IDCMP_GADGETUP);
            EXPECT_EQ(taken[0].code, '\t');
            EXPECT_EQ(taken[0].address, &gadgets_[row.from]);
            EXPECT_EQ(from.calls.back(), "blur");
        }
        Click(X(200), Y(150)); // takes the keyboard away
        TakeAll(window_->UserPort);
    }
}

TEST_F(GadgetRouting, DumpListsClassedGadgetsInScreenCoordinates) {
    const nlohmann::json dump = host::DumpScreen();
    const nlohmann::json &gadgets = dump["windows"][0]["gadgets"];
    ASSERT_EQ(gadgets.size(), 3u);
    EXPECT_EQ(gadgets[1], (nlohmann::json{{"id", 2},
                                          {"left", X(10)},
                                          {"top", Y(40)},
                                          {"width", 40},
                                          {"height", 20},
                                          {"disabled", false},
                                          {"kind", "test"}}));
}

TEST_F(IntuitionTest, DumpGivesLatinOneTextsAsUtf8) {
    // "Grüße" in the screen's Latin-1.
    ASSERT_NE(Open(0, 20, 200, 100, WFLG_DRAGBAR, 0,
                   "Gr\xfc\xdf"
                   "e"),
              nullptr);
    const nlohmann::json dump = host::DumpScreen();
    EXPECT_EQ(dump["windows"][0]["title"], "Gr\xc3\xbc\xc3\x9f"
                                           "e");
    EXPECT_NO_THROW(dump.dump());
}

TEST_F(IntuitionTest, ModifyIDCMPDeletesOnlyThePortIntuitionStillFindsInUserPort) {
    Window *shared = Open(0, 20, 100, 100, 0, IDCMP_MOUSEBUTTONS);
    MsgPort *intuitions = shared->UserPort;
    MsgPort *callers = IExec->CreateMsgPort();
    shared->UserPort = callers;
    Click(50, 50);
    EXPECT_EQ(TakeAll(callers).size(), 2u);

    // The caller takes its port out first: it survives and can still be used.
    shared->UserPort = nullptr;
    EXPECT_TRUE(Intuition()->ModifyIDCMP(shared, 0));
    EXPECT_EQ(shared->IDCMPFlags, 0u);
    Message probe{};
    IExec->PutMsg(callers, &probe);
    EXPECT_EQ(IExec->GetMsg(callers), &probe);
    IExec->DeleteMsgPort(callers);
    // The port Intuition made went out of UserPort as well: it is the caller's now.
    IExec->DeleteMsgPort(intuitions);

    Window *plain = Open(200, 20, 100, 100, 0, IDCMP_MOUSEBUTTONS);
    Click(250, 50);
    EXPECT_TRUE(Intuition()->ModifyIDCMP(plain, 0));
    EXPECT_EQ(plain->UserPort, nullptr);
    Click(250, 50); // listened to by nobody now
    EXPECT_TRUE(Intuition()->ModifyIDCMP(plain, IDCMP_MOUSEBUTTONS));
    ASSERT_NE(plain->UserPort, nullptr);
    Click(250, 50);
    EXPECT_EQ(TakeAll(plain->UserPort).size(), 2u);
}

TEST_F(IntuitionTest, CloseWindowTakesBackItsQueuedMessagesButNotOthers) {
    Window *first = Open(0, 20, 100, 100, 0, IDCMP_MOUSEBUTTONS);
    Window *second = Open(200, 20, 100, 100, 0, IDCMP_MOUSEBUTTONS);
    MsgPort *secondsOwn = second->UserPort;
    MsgPort *port = IExec->CreateMsgPort();
    first->UserPort = port;
    second->UserPort = port;
    Click(50, 50);
    Click(250, 50);
    Close(first); // its two messages in the shared port go with it
    std::vector<Taken> left = TakeAll(port);
    EXPECT_EQ(left.size(), 2u);
    second->UserPort = nullptr;
    Intuition()->ModifyIDCMP(second, 0);
    Close(second);
    IExec->DeleteMsgPort(port);
    IExec->DeleteMsgPort(secondsOwn); // taken out of UserPort before ModifyIDCMP: ours now
}

TEST_F(IntuitionTest, RastPortOfAZeroZeroWindowDrawsOnlyInItsInnerArea) {
    auto *graphics = reinterpret_cast<GraphicsIFace *>(host::GraphicsMainInterface());
    Window *window = Open(100, 100, 100, 60, Frame | WFLG_GIMMEZEROZERO, 0);
    graphics->SetAPen(window->RPort, host::FillPen);
    graphics->RectFill(window->RPort, -20, -20, 500, 500);
    const int innerLeft = 100 + window->BorderLeft;
    const int innerTop = 100 + window->BorderTop;
    EXPECT_EQ(ScreenPen(innerLeft, innerTop), host::FillPen);
    EXPECT_EQ(ScreenPen(innerLeft + window->GZZWidth - 1, innerTop + window->GZZHeight - 1),
              host::FillPen);
    EXPECT_NE(ScreenPen(innerLeft - 1, innerTop), host::FillPen);
    EXPECT_NE(ScreenPen(innerLeft + window->GZZWidth, innerTop), host::FillPen);
    EXPECT_NE(ScreenPen(innerLeft, innerTop + window->GZZHeight), host::FillPen);
    EXPECT_EQ(ScreenPen(300, 300), host::BackgroundPen);
}

} // namespace

// With three fields in the cycle the two directions land on different fields: Tab goes to the
// next in list order and shift-Tab to the one before, each wrapping round at the list's ends.
TEST_F(GadgetRouting, ShiftTabGoesBackAlongACycleOfThree) {
    TestGadget firstField{true};
    host::SetGadgetClass(&gadgets_[0], &firstField);
    for (Gadget &gadget : gadgets_) {
        gadget.Flags = GFLG_TABCYCLE;
    }
    TestGadget *const fields[] = {&firstField, &field_, &otherField_};
    const int tops[] = {15, 45, 75};
    const struct {
        int from; // the gadget clicked into, 0 to 2
        bool shift;
        int to;
    } rows[] = {
        {0, false, 1}, {0, true, 2}, {1, false, 2}, {1, true, 0}, {2, false, 0}, {2, true, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE("from " + std::to_string(row.from) + (row.shift ? ", shift-Tab" : ", Tab"));
        Click(X(15), Y(tops[row.from]));
        TakeAll(window_->UserPort);
        for (TestGadget *field : fields) {
            field->calls.clear();
        }
        host::KeyDown({host::KeyPress::Key::Tab, 0, row.shift});
        host::KeyDown({host::KeyPress::Key::Character, 'x', false});
        for (int i = 0; i < 3; i++) {
            if (i == row.to) {
                EXPECT_EQ(fields[i]->calls, (std::vector<std::string>{"focus", "key x"}));
            } else {
                EXPECT_EQ(std::count(fields[i]->calls.begin(), fields[i]->calls.end(), "key x"), 0)
                    << "field " << i;
            }
        }
        const std::vector<Taken> taken = TakeAll(window_->UserPort);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].code, '\t');
        EXPECT_EQ(taken[0].address, &gadgets_[row.from]);
        Click(X(200), Y(150)); // takes the keyboard away
        TakeAll(window_->UserPort);
    }
    host::SetGadgetClass(&gadgets_[0], nullptr);
}
