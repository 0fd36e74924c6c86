// Tests of host/intuition.cpp, intuition.library's calls: opening windows and fitting them onto
// the screen, the public screen's locks, closing windows, ModifyIDCMP and a window's RastPort.
#include "tests/host/intuition/fixture.h"

#include "host/core/libraries.h"

#include <interfaces/graphics.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using intuition_testing::Frame;
using intuition_testing::Intuition;
using intuition_testing::IntuitionTest;
using intuition_testing::TakeAll;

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

TEST_F(IntuitionTest, ClosingTheActiveWindowActivatesTheFrontOne) {
    Open(0, 20, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
    Window *requester = Open(300, 300, 200, 100, Frame | WFLG_ACTIVATE, IDCMP_CLOSEWINDOW);
    EXPECT_NE(ScreenPen(150, 25), host::FillPen); // the first one's title bar, inactive
    Close(requester);
    EXPECT_EQ(ScreenPen(150, 25), host::FillPen);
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
