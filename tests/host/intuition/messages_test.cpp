// Tests of host/intuition/messages.cpp: which messages reach a window, those a closing window
// takes back, and that their traffic goes through the host's own exec, not the program's IExec.
#include "host/exec.h"
#include "tests/host/intuition/fixture.h"
#include "tests/support/interface_swap.h"

#include <interfaces/gadtools.h>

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

// The program's IExec with every call the messages' traffic could make written down first.
std::vector<std::string> ProgramExecCalls;

ExecIFace RecordingExec() {
    ExecIFace exec = *IExec;
    exec.CreateMsgPort = [] {
        ProgramExecCalls.push_back("CreateMsgPort");
        return host::Exec()->CreateMsgPort();
    };
    exec.DeleteMsgPort = [](MsgPort *port) {
        ProgramExecCalls.push_back("DeleteMsgPort");
        host::Exec()->DeleteMsgPort(port);
    };
    exec.PutMsg = [](MsgPort *port, Message *message) {
        ProgramExecCalls.push_back("PutMsg");
        host::Exec()->PutMsg(port, message);
    };
    exec.GetMsg = [](MsgPort *port) {
        ProgramExecCalls.push_back("GetMsg");
        return host::Exec()->GetMsg(port);
    };
    exec.ReplyMsg = [](Message *message) {
        ProgramExecCalls.push_back("ReplyMsg");
        host::Exec()->ReplyMsg(message);
    };
    exec.Wait = [](ULONG signals) {
        ProgramExecCalls.push_back("Wait");
        return host::Exec()->Wait(signals);
    };
    return exec;
}

// A program's tests swap IExec for fakes of their own; the host's libraries must go on working
// with the host's exec meanwhile, or a fake meant for the program would answer them.
TEST_F(IntuitionTest, TheMessagesTrafficNeverGoesThroughTheProgramsIExec) {
    ExecIFace recording = RecordingExec();
    testing_support::InterfaceSwap<ExecIFace> swap(IExec, &recording);
    ProgramExecCalls.clear();
    auto *gadtools = reinterpret_cast<GadToolsIFace *>(host::GadToolsMainInterface());

    Window *window = Open(100, 100, 200, 100, 0, IDCMP_MOUSEBUTTONS);
    ASSERT_NE(window, nullptr);
    Click(150, 150);
    host::Exec()->Wait(1UL << window->UserPort->mp_SigBit);
    IntuiMessage *taken = gadtools->GT_GetIMsg(window->UserPort);
    ASSERT_NE(taken, nullptr);
    gadtools->GT_ReplyIMsg(taken);
    taken = gadtools->GT_GetIMsg(window->UserPort); // the release, taken and never replied
    ASSERT_NE(taken, nullptr);
    Click(150, 150); // and two more left queued
    Intuition()->ModifyIDCMP(window, IDCMP_MOUSEBUTTONS | IDCMP_CLOSEWINDOW);
    Close(window);
    Window *withoutPort = Open(100, 100, 200, 100, 0, 0);
    ASSERT_NE(withoutPort, nullptr);
    Intuition()->ModifyIDCMP(withoutPort, IDCMP_MOUSEBUTTONS);
    Intuition()->ModifyIDCMP(withoutPort, 0);
    Close(withoutPort);
    EXPECT_EQ(ProgramExecCalls, std::vector<std::string>{});
}

} // namespace
