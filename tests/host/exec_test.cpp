// Tests of the host's exec: the library registry, lists, signals, ports, Wait and Forbid.
#include "host/exec.h"

#include <dos/dos.h>
#include <proto/exec.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ExecTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("AMIGA_HOST_LIBRARIES");
        host::SetIdleHook(nullptr);
    }
};

// ---- Libraries

TEST_F(ExecTest, OpenLibraryHonoursTheVersionAndTheRegistryOverrides) {
    struct Row {
        const char *env;
        const char *name;
        ULONG version;
        bool opens;
    };
    const Row rows[] = {
        {"", "intuition.library", 50, true},
        {"", "intuition.library", 0, true},
        {"", "intuition.library", 999, false},
        {"", "no-such.library", 0, false},
        {"", "INTUITION.LIBRARY", 0, false},
        {"intuition.library=49", "intuition.library", 50, false},
        {"intuition.library=49", "intuition.library", 49, true},
        {"intuition.library=50", "intuition.library", 50, true},
        {"datatypes.library=missing", "datatypes.library", 0, false},
        {"datatypes.library=missing", "icon.library", 51, true},
        {"icon.library=40,datatypes.library=missing", "icon.library", 51, false},
        {"Picasso96API.library=0", "Picasso96API.library", 0, true},
        {"gadtools.library=nointerface", "gadtools.library", 50, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.env) + " / " + row.name + " " + std::to_string(row.version));
        setenv("AMIGA_HOST_LIBRARIES", row.env, 1);
        int before = host::OpenLibraryCount(row.name);
        Library *base = IExec->OpenLibrary(row.name, row.version);
        EXPECT_EQ(base != nullptr, row.opens);
        EXPECT_EQ(host::OpenLibraryCount(row.name), before + (row.opens ? 1 : 0));
        IExec->CloseLibrary(base);
        EXPECT_EQ(host::OpenLibraryCount(row.name), before);
    }
}

TEST_F(ExecTest, OpensAndInterfacesAreCountedUntilGivenBack) {
    Library *first = IExec->OpenLibrary("graphics.library", 48);
    Library *second = IExec->OpenLibrary("graphics.library", 48);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(host::OpenLibraryCount("graphics.library"), 2);

    Interface *iface = IExec->GetInterface(first, "main", 1, nullptr);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->Data.LibBase, first);
    EXPECT_STREQ(iface->Data.Name, "main");
    EXPECT_EQ(IExec->GetInterface(first, "main", 1, nullptr), iface);
    EXPECT_EQ(host::InterfaceCount("graphics.library"), 2);

    IExec->DropInterface(iface);
    IExec->DropInterface(iface);
    IExec->CloseLibrary(first);
    IExec->CloseLibrary(second);
    EXPECT_EQ(host::InterfaceCount("graphics.library"), 0);
    EXPECT_EQ(host::OpenLibraryCount("graphics.library"), 0);
}

TEST_F(ExecTest, GetInterfaceGivesOnlyTheMainInterfaceOfVersionOne) {
    Library *base = IExec->OpenLibrary("asl.library", 51);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(IExec->GetInterface(base, "main", 2, nullptr), nullptr);
    EXPECT_EQ(IExec->GetInterface(base, "private", 1, nullptr), nullptr);
    EXPECT_EQ(IExec->GetInterface(nullptr, "main", 1, nullptr), nullptr);
    setenv("AMIGA_HOST_LIBRARIES", "asl.library=nointerface", 1);
    EXPECT_EQ(IExec->GetInterface(base, "main", 1, nullptr), nullptr);
    EXPECT_EQ(host::InterfaceCount("asl.library"), 0);
    IExec->CloseLibrary(base);
}

TEST_F(ExecTest, TheStartUpCodeHoldsExecAndDos) {
    EXPECT_NE(SysBase, nullptr);
    EXPECT_EQ(host::OpenLibraryCount("exec.library"), 1);
    EXPECT_EQ(host::InterfaceCount("exec.library"), 1);
    EXPECT_EQ(reinterpret_cast<Interface *>(IExec)->Data.LibBase, SysBase);
}

TEST_F(ExecTest, MisuseOfTheRegistryAborts) {
    Library *base = IExec->OpenLibrary("icon.library", 0);
    ASSERT_NE(base, nullptr);
    IExec->CloseLibrary(base);
    EXPECT_DEATH(IExec->CloseLibrary(base), "not open");
    EXPECT_DEATH(IExec->GetInterface(base, "main", 1, nullptr), "not open");

    base = IExec->OpenLibrary("icon.library", 0);
    Interface *iface = IExec->GetInterface(base, "main", 1, nullptr);
    ASSERT_NE(iface, nullptr);
    IExec->DropInterface(iface);
    EXPECT_DEATH(IExec->DropInterface(iface), "not held");
    IExec->CloseLibrary(base);

    setenv("AMIGA_HOST_LIBRARIES", "icon.library=new", 1);
    EXPECT_DEATH(IExec->OpenLibrary("icon.library", 0), "AMIGA_HOST_LIBRARIES");
    setenv("AMIGA_HOST_LIBRARIES", "icon.libary=missing", 1);
    EXPECT_DEATH(IExec->OpenLibrary("icon.library", 0), "AMIGA_HOST_LIBRARIES");
}

// ---- Lists

// The nodes' names, head to tail, checked against the walk back from the tail as well.
std::string Walk(List *list) {
    std::string forward;
    for (Node *node = list->lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ) {
        forward += node->ln_Name;
    }
    std::string backward;
    for (Node *node = list->lh_TailPred; node->ln_Pred != nullptr; node = node->ln_Pred) {
        backward.insert(0, node->ln_Name);
    }
    EXPECT_EQ(forward, backward) << "the links back do not match the links forward";
    EXPECT_EQ(list->lh_Tail, nullptr);
    EXPECT_EQ(IsListEmpty(list), forward.empty());
    return forward;
}

TEST_F(ExecTest, AnEmptyListHasItsSentinelsFoldedIntoTheHeader) {
    List list;
    IExec->NewList(&list);
    EXPECT_EQ(list.lh_Head, reinterpret_cast<Node *>(&list.lh_Tail));
    EXPECT_EQ(list.lh_Tail, nullptr);
    EXPECT_EQ(list.lh_TailPred, reinterpret_cast<Node *>(&list));
    EXPECT_TRUE(IsListEmpty(&list));
    EXPECT_EQ(IExec->RemHead(&list), nullptr);
}

TEST_F(ExecTest, ListOperations) {
    // Operations, two characters each: Hx AddHead, Tx AddTail, Xx Remove, Rx RemHead giving x,
    // R- RemHead giving nothing.
    struct Row {
        const char *ops;
        const char *expected;
    };
    const Row rows[] = {
        {"", ""},           {"Ta", "a"},        {"Ha", "a"},         {"TaTbTc", "abc"},
        {"HaHbHc", "cba"},  {"TaHbTc", "bac"},  {"TaTbTcXb", "ac"},  {"TaTbTcXa", "bc"},
        {"TaTbTcXc", "ab"}, {"TaXa", ""},       {"TaXaTb", "b"},     {"TaTbRa", "b"},
        {"TaRaR-", ""},     {"HaRaTbHc", "cb"}, {"TaTbXbXaHc", "c"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.ops);
        static char names[][2] = {"a", "b", "c"};
        Node nodes[3] = {};
        for (int i = 0; i < 3; ++i) {
            nodes[i].ln_Name = names[i];
        }
        List list;
        IExec->NewList(&list);
        for (const char *op = row.ops; *op != '\0'; op += 2) {
            Node *node = op[1] == '-' ? nullptr : &nodes[op[1] - 'a'];
            switch (op[0]) {
            case 'H':
                IExec->AddHead(&list, node);
                break;
            case 'T':
                IExec->AddTail(&list, node);
                break;
            case 'X':
                IExec->Remove(node);
                break;
            case 'R':
                EXPECT_EQ(IExec->RemHead(&list), node);
                break;
            }
            Walk(&list);
        }
        EXPECT_EQ(Walk(&list), row.expected);
    }
}

// ---- Signals and ports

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

// ---- Wait and the idle hook

MsgPort *IdlePort;
Message IdleMessage;
int IdleCalls;

// Stands in for a presenter: input arrives on its third call.
void DeliverOnThirdCall() {
    if (++IdleCalls == 3) {
        IExec->PutMsg(IdlePort, &IdleMessage);
    }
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

// ---- Forbid and Permit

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
