// Tests of host/exec/ports.cpp: messages in order through a port and their replies, the
// process's own port, and the wait for a message.
#include "tests/host/exec/fixture.h"

#include <dos/dosextens.h>
#include <proto/exec.h>

namespace {

using exec_testing::ExecTest;

TEST_F(ExecTest, MessagesArriveInOrderAndRepliesGoToTheReplyPort) {
    MsgPort *port = IExec->CreateMsgPort();
    MsgPort *replies = IExec->CreateMsgPort();
    ASSERT_NE(port, nullptr);
    ASSERT_NE(replies, nullptr);
    EXPECT_NE(port->mp_SigBit, replies->mp_SigBit);
    EXPECT_EQ(port->mp_SigTask, IExec->FindTask(nullptr));
    ULONG portSignal = 1UL << port->mp_SigBit;
    ULONG replySignal = 1UL << replies->mp_SigBit;

    Message first = {};
    Message second = {};
    first.mn_ReplyPort = replies;
    EXPECT_EQ(IExec->GetMsg(port), nullptr);
    IExec->PutMsg(port, &first);
    IExec->PutMsg(port, &second);
    EXPECT_EQ(first.mn_Node.ln_Type, NT_MESSAGE);
    EXPECT_EQ(IExec->SetSignal(0, 0) & (portSignal | replySignal), portSignal);

    EXPECT_EQ(IExec->Wait(portSignal), portSignal);
    EXPECT_EQ(IExec->SetSignal(0, 0) & portSignal, 0u) << "Wait takes the signals it returns";
    EXPECT_EQ(IExec->GetMsg(port), &first);
    IExec->ReplyMsg(&first);
    EXPECT_EQ(first.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(IExec->SetSignal(0, 0) & replySignal, replySignal);
    EXPECT_EQ(IExec->GetMsg(replies), &first);

    EXPECT_EQ(IExec->GetMsg(port), &second);
    IExec->ReplyMsg(&second);
    EXPECT_EQ(second.mn_Node.ln_Type, NT_FREEMSG);
    EXPECT_EQ(IExec->GetMsg(port), nullptr);
    EXPECT_EQ(IExec->GetMsg(replies), nullptr);

    BYTE portBit = static_cast<BYTE>(port->mp_SigBit);
    IExec->SetSignal(0, 0xffffffff);
    IExec->DeleteMsgPort(port);
    IExec->DeleteMsgPort(replies);
    BYTE reused = IExec->AllocSignal(portBit);
    EXPECT_EQ(reused, portBit) << "DeleteMsgPort frees the port's signal";
    IExec->FreeSignal(reused);
}

// The one task is the process of a program started from a shell; its port, where the
// Workbench's start-up message comes, signals SIGB_DOS, and what was taken from it is replied as
// from any port.
TEST_F(ExecTest, TheTaskIsAProcessWithAPortOfItsOwn) {
    auto *process = reinterpret_cast<Process *>(IExec->FindTask(nullptr));
    EXPECT_EQ(process->pr_Task.tc_Node.ln_Type, NT_PROCESS);
    EXPECT_NE(process->pr_CLI, ZERO);
    MsgPort *port = &process->pr_MsgPort;
    EXPECT_EQ(port->mp_SigBit, SIGB_DOS);
    EXPECT_EQ(port->mp_SigTask, &process->pr_Task);
    MsgPort *replies = IExec->CreateMsgPort();
    Message message = {};
    message.mn_ReplyPort = replies;

    IExec->PutMsg(port, &message);
    EXPECT_EQ(IExec->SetSignal(0, SIGF_DOS) & SIGF_DOS, SIGF_DOS);
    EXPECT_EQ(IExec->WaitPort(port), &message);
    EXPECT_EQ(IExec->WaitPort(port), &message) << "WaitPort leaves the message in the port";
    EXPECT_EQ(IExec->GetMsg(port), &message);
    IExec->ReplyMsg(&message);
    EXPECT_EQ(IExec->GetMsg(replies), &message);
    EXPECT_DEATH(IExec->ReplyMsg(&message), "ReplyMsg");
    IExec->DeleteMsgPort(replies);
    EXPECT_DEATH(IExec->DeleteMsgPort(port), "DeleteMsgPort") << "the process's port is exec's";
}

MsgPort *WaitedPort = nullptr;
Message WaitedMessage = {};
int Idles = 0;

void SendOnSecondIdle() {
    if (++Idles == 2) {
        IExec->PutMsg(WaitedPort, &WaitedMessage);
    }
}

TEST_F(ExecTest, WaitPortSleepsUntilAMessageArrives) {
    WaitedPort = IExec->CreateMsgPort();
    host::SetIdleHook(SendOnSecondIdle);
    EXPECT_EQ(IExec->WaitPort(WaitedPort), &WaitedMessage);
    EXPECT_EQ(Idles, 2);
    EXPECT_EQ(IExec->GetMsg(WaitedPort), &WaitedMessage);
    IExec->ReplyMsg(&WaitedMessage);
    host::SetIdleHook(nullptr);
    EXPECT_DEATH(IExec->WaitPort(WaitedPort), "Wait") << "no input can ever come";
    IExec->DeleteMsgPort(WaitedPort);
}

} // namespace
