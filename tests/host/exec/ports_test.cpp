// Tests of host/exec/ports.cpp: messages in order through a port and their replies.
#include "tests/host/exec/fixture.h"

#include <dos/dos.h>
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

} // namespace
