// Tests of host/intuition/messages.cpp: which messages reach a window, and those a closing
// window takes back.
#include "tests/host/intuition/fixture.h"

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
using intuition_testing::Taken;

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

} // namespace
