// Tests of host/exec/signals.cpp: the task's signals, Wait with the idle hook, and Forbid.
#include "tests/host/exec/fixture.h"

#include <dos/dos.h>
#include <proto/exec.h>

#include <vector>

namespace {

using exec_testing::ExecTest;

MsgPort *IdlePort;
Message IdleMessage;
int IdleCalls;

// Stands in for a presenter: input arrives on its third call.
void DeliverOnThirdCall() {
    if (++IdleCalls == 3) {
        IExec->PutMsg(IdlePort, &IdleMessage);
    }
}

TEST_F(ExecTest, SignalsAreAllocatedFromTheUserRangeUntilNoneIsLeft) {
    std::vector<BYTE> taken;
    for (BYTE bit; (bit = IExec->AllocSignal(-1)) != -1;) {
        EXPECT_GE(bit, 16);
        EXPECT_LE(bit, 31);
        taken.push_back(bit);
    }
    EXPECT_EQ(taken.size(), 16u);
    EXPECT_EQ(IExec->AllocSignal(SIGBREAKB_CTRL_C), -1) << "system signals are never handed out";
    EXPECT_EQ(IExec->AllocSignal(taken[0]), -1) << "an allocated signal is not handed out twice";
    for (BYTE bit : taken) {
        IExec->FreeSignal(bit);
    }
    BYTE again = IExec->AllocSignal(20);
    EXPECT_EQ(again, 20);
    IExec->FreeSignal(again);
    EXPECT_DEATH(IExec->FreeSignal(20), "FreeSignal");
}

TEST_F(ExecTest, SetSignalChangesOnlyTheMaskedBitsAndReturnsTheOldOnes) {
    struct Row {
        ULONG start, newSignals, mask, after;
    };
    const Row rows[] = {
        {0x0, 0x0, 0x0, 0x0},
        {0x0, 0x30000, 0x10000, 0x10000},
        {0x30000, 0x0, 0x10000, 0x20000},
        {0x30000, 0xffffffff, 0x0, 0x30000},
        {0x30000, 0x40000, 0x70000, 0x40000},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << row.start << " " << row.newSignals << " " << row.mask);
        IExec->SetSignal(row.start, 0xffffffff);
        EXPECT_EQ(IExec->SetSignal(row.newSignals, row.mask), row.start);
        EXPECT_EQ(IExec->SetSignal(0, 0), row.after);
    }
    IExec->SetSignal(0, 0xffffffff);
}

TEST_F(ExecTest, WaitCallsTheIdleHookUntilAnAwaitedSignalArrives) {
    IdlePort = IExec->CreateMsgPort();
    ASSERT_NE(IdlePort, nullptr);
    IdleMessage = {};
    IdleCalls = 0;
    BYTE other = IExec->AllocSignal(-1);
    ULONG portSignal = 1UL << IdlePort->mp_SigBit;
    ULONG otherSignal = 1UL << other;
    host::SetIdleHook(DeliverOnThirdCall);

    IExec->Signal(IExec->FindTask(nullptr), otherSignal);
    EXPECT_EQ(IExec->Wait(portSignal), portSignal);
    EXPECT_EQ(IdleCalls, 3);
    EXPECT_EQ(IExec->SetSignal(0, 0) & otherSignal, otherSignal)
        << "signals not waited for stay pending";
    EXPECT_EQ(IExec->GetMsg(IdlePort), &IdleMessage);

    // A pending signal returns at once, without the hook.
    EXPECT_EQ(IExec->Wait(portSignal | otherSignal), otherSignal);
    EXPECT_EQ(IdleCalls, 3);

    IExec->FreeSignal(other);
    IExec->DeleteMsgPort(IdlePort);
}

TEST_F(ExecTest, WaitThatCanNeverEndAborts) {
    BYTE bit = IExec->AllocSignal(-1);
    EXPECT_DEATH(IExec->Wait(1UL << bit), "Wait");
    EXPECT_DEATH(IExec->Wait(0), "Wait");
    IExec->FreeSignal(bit);
}

TEST_F(ExecTest, ForbidNests) {
    EXPECT_EQ(host::ForbidNesting(), 0);
    IExec->Forbid();
    IExec->Forbid();
    EXPECT_EQ(host::ForbidNesting(), 2);
    IExec->Permit();
    EXPECT_EQ(host::ForbidNesting(), 1);
    IExec->Permit();
    EXPECT_EQ(host::ForbidNesting(), 0);
    EXPECT_DEATH(IExec->Permit(), "Permit without Forbid");
}

} // namespace
