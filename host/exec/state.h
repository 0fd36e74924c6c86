// What the files of the host's exec share: the one task, who holds what, and exec's calls,
// which host/exec.cpp gathers into the interface.
//
// exec keeps the platform's rules of ownership: it knows which list each node it linked is in,
// which messages were taken from their ports and not yet replied, and which ports it made, and a
// call against those rules is a programmer error.
#pragma once

#include "host/exec.h"

#include <dos/dosextens.h>
#include <exec/libraries.h>
#include <exec/ports.h>
#include <exec/tasks.h>
#include <interfaces/exec.h>

#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace host::exec {

// Signals 0 to 15 belong to the system (CTRL-C is one of them); AllocSignal hands out 16 to 31.
constexpr ULONG SystemSignals = 0x0000ffff;

// The one task is a process, as every program's on the platform: FindTask(NULL) gives it, and
// pr_MsgPort is where the Workbench's start-up message comes.
struct TaskState {
    Process process;
    Task &task = process.pr_Task;
    // What pr_CLI points to: the shell's command line interface of a program started from one
    // (16 long words on the platform), of which nothing is kept here but that it is there.
    LONG shell[16] = {};
    IdleHook idleHook = nullptr;
    int forbidNesting = 0;
};

// The program's one task, built on first use and never destroyed.
TaskState &TheTask();

// Who holds what: the lists nodes are in, the ports exec made and the messages taken from
// them. Never destroyed, so calls made at exit still find it.
struct Ownership {
    std::unordered_map<const Node *, const List *> listOf; // each node exec linked, and where
    std::unordered_set<const MsgPort *> ports;             // made by CreateMsgPort, not deleted
    std::unordered_set<const Message *> taken;             // taken from a port, not yet replied
    std::unordered_map<const MsgPort *, ReplyHandler> handlers;
};

Ownership &TheOwnership();

// The calls, each declared with the type of its member of IExec (host/exec.def).
#define HOST_CALL(name, offset, function) std::remove_pointer_t<decltype(ExecIFace::name)> name;
#include "host/exec.def"

} // namespace host::exec
