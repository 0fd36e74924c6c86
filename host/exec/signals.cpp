// exec's one task: its signals, Wait, which the presenters serve through the idle hook, and
// Forbid/Permit.
#include "host/exec/state.h"

#include "host/core/programmer_error.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace host {
namespace exec {

TaskState &TheTask() {
    static TaskState &me = *[] {
        auto *state = new TaskState{};
        state->task.tc_Node.ln_Type = NT_PROCESS;
        state->task.tc_Node.ln_Name = program_invocation_short_name;
        state->task.tc_SigAlloc = SystemSignals;
        MsgPort &port = state->process.pr_MsgPort;
        port.mp_Node.ln_Type = NT_MSGPORT;
        port.mp_Flags = PA_SIGNAL;
        port.mp_SigBit = SIGB_DOS;
        port.mp_SigTask = &state->task;
        NewList(&port.mp_MsgList);
        // Started from a shell until a loader says otherwise.
        state->process.pr_CLI = reinterpret_cast<BPTR>(state->shell);
        return state;
    }();
    return me;
}

struct Task *FindTask(CONST_STRPTR name) {
    Task *me = &TheTask().task;
    if (name == nullptr || std::strcmp(name, me->tc_Node.ln_Name) == 0) {
        return me;
    }
    return nullptr;
}

BYTE AllocSignal(BYTE signalNum) {
    Task &task = TheTask().task;
    int bit = signalNum;
    if (signalNum == -1) {
        for (bit = 31; bit >= 0 && (task.tc_SigAlloc & (1UL << bit)) != 0; --bit) {
        }
    }
    if (bit < 0 || bit > 31 || (task.tc_SigAlloc & (1UL << bit)) != 0) {
        return -1;
    }
    task.tc_SigAlloc |= 1UL << bit;
    task.tc_SigRecvd &= ~(1UL << bit);
    return static_cast<BYTE>(bit);
}

void FreeSignal(BYTE signalNum) {
    if (signalNum == -1) {
        return;
    }
    Task &task = TheTask().task;
    ULONG mask = signalNum >= 0 && signalNum <= 31 ? 1UL << signalNum : 0;
    if ((mask & ~SystemSignals & task.tc_SigAlloc) == 0) {
        HOST_PROGRAMMER_ERROR("FreeSignal of a signal that AllocSignal did not give");
    }
    task.tc_SigAlloc &= ~mask;
    task.tc_SigRecvd &= ~mask;
}

void Signal(struct Task *task, ULONG signals) {
    if (task != &TheTask().task) {
        HOST_PROGRAMMER_ERROR("Signal to a task other than the program's own");
    }
    task->tc_SigRecvd |= signals;
}

ULONG SetSignal(ULONG newSignals, ULONG signalMask) {
    Task &task = TheTask().task;
    ULONG old = task.tc_SigRecvd;
    task.tc_SigRecvd = (old & ~signalMask) | (newSignals & signalMask);
    return old;
}

// There is one task, so nothing else can raise a signal while it waits: when none is pending the
// idle hook blocks for the presenter's input, which sends the messages that raise them.
ULONG Wait(ULONG signalSet) {
    TaskState &me = TheTask();
    if (signalSet == 0) {
        HOST_PROGRAMMER_ERROR("Wait for no signal never returns");
    }
    me.task.tc_SigWait = signalSet;
    for (;;) {
        ULONG got = me.task.tc_SigRecvd & signalSet;
        if (got != 0) {
            me.task.tc_SigRecvd &= ~got;
            me.task.tc_SigWait = 0;
            return got;
        }
        if (me.idleHook == nullptr) {
            HOST_PROGRAMMER_ERROR("Wait with nothing pending and no presenter to deliver input");
        }
        me.idleHook();
    }
}

// Task switching. With one task there is nothing to hold off; the count catches an
// unbalanced pair.

void Forbid() {
    ++TheTask().forbidNesting;
}

void Permit() {
    if (TheTask().forbidNesting == 0) {
        HOST_PROGRAMMER_ERROR("Permit without Forbid");
    }
    --TheTask().forbidNesting;
}

} // namespace exec

void SetIdleHook(IdleHook hook) {
    exec::TheTask().idleHook = hook;
}

int ForbidNesting() {
    return exec::TheTask().forbidNesting;
}

// The signals AllocSignal gave that no port of exec's holds.
int SignalCount() {
    ULONG held = exec::TheTask().task.tc_SigAlloc & ~exec::SystemSignals;
    for (const MsgPort *port : exec::TheOwnership().ports) {
        held &= ~(1UL << port->mp_SigBit);
    }
    return std::popcount(held);
}

} // namespace host
