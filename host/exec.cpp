// exec.library on the host: the library registry with its open and interface counts, the one
// task's signals, message ports, lists and Forbid/Permit. Everything the program asks of exec
// comes here through IExec; the presenters reach Wait through the idle hook.
//
// exec keeps the platform's rules of ownership: it knows which list each node it linked is in,
// which messages were taken from their ports and not yet replied, and which ports it made, and a
// call against those rules is a programmer error.
#include "host/exec.h"

#include "host/environment.h"
#include "host/fail.h"
#include "host/libraries.h"

#include <interfaces/exec.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host {

namespace {

// ---- The library registry

// One library of HostLibraries with the base exec hands out for it.
struct LibraryState {
    const HostLibrary *row;
    Library base;
};

// Built on first use and never destroyed, so opens and closes made by other static objects'
// constructors or destructors, or at exit, still find it.
std::vector<LibraryState> &Libraries() {
    static std::vector<LibraryState> &libraries = *[] {
        auto *states = new std::vector<LibraryState>;
        for (const HostLibrary *row = HostLibraries; row->name != nullptr; ++row) {
            states->push_back({row, {}});
        }
        for (LibraryState &state : *states) {
            state.base.lib_Node.ln_Type = NT_LIBRARY;
            state.base.lib_Node.ln_Name = const_cast<char *>(state.row->name);
            state.base.lib_Version = state.row->version;
        }
        return states;
    }();
    return libraries;
}

LibraryState *FindLibrary(std::string_view name) {
    for (LibraryState &state : Libraries()) {
        if (name == state.row->name) {
            return &state;
        }
    }
    return nullptr;
}

LibraryState *StateOfBase(const Library *base) {
    for (LibraryState &state : Libraries()) {
        if (&state.base == base) {
            return &state;
        }
    }
    HOST_PROGRAMMER_ERROR("a library base that exec never handed out");
}

// What AMIGA_HOST_LIBRARIES says of one library: name=VERSION, name=missing, name=nointerface.
struct LibraryOverride {
    bool missing = false;
    bool noInterface = false;
    std::optional<UWORD> version;
};

// AMIGA_HOST_LIBRARIES refused, with what is wrong with one of its entries.
[[noreturn]] void RefuseLibraries(const std::string &why) {
    std::string takes = "name=VERSION (0 to 65535), name=missing or name=nointerface, "
                        "comma-separated, of the host's libraries:";
    for (const HostLibrary *row = HostLibraries; row->name != nullptr; ++row) {
        takes += std::string(row == HostLibraries ? " " : ", ") + row->name;
    }
    RefuseSetting("AMIGA_HOST_LIBRARIES", Setting("AMIGA_HOST_LIBRARIES"), why, takes);
}

// Read at every call, so a test may change the registry between runs; every entry is checked,
// not only the one of the library asked for.
LibraryOverride OverrideFor(std::string_view name) {
    LibraryOverride result;
    for (std::string_view listed : ListSetting("AMIGA_HOST_LIBRARIES")) {
        SettingItem item = SplitItem(listed, '=');
        if (!item.hasValue) {
            RefuseLibraries(Quoted(listed) + " is not name=VALUE");
        }
        if (FindLibrary(item.name) == nullptr) {
            RefuseLibraries(Quoted(item.name) + " is no library of the host");
        }
        const bool ours = item.name == name;
        if (item.value == "missing") {
            result.missing = result.missing || ours;
        } else if (item.value == "nointerface") {
            result.noInterface = result.noInterface || ours;
        } else if (std::optional<long> version = WholeNumber(item.value);
                   version && *version <= 0xffff) {
            if (ours) {
                result.version = static_cast<UWORD>(*version);
            }
        } else {
            RefuseLibraries(Quoted(listed) +
                            " has no version from 0 to 65535, missing or nointerface");
        }
    }
    return result;
}

struct Library *OpenLibrary(CONST_STRPTR name, ULONG version) {
    LibraryState *state = name != nullptr ? FindLibrary(name) : nullptr;
    if (state == nullptr) {
        return nullptr;
    }
    LibraryOverride override = OverrideFor(state->row->name);
    if (override.missing) {
        return nullptr;
    }
    state->base.lib_Version = override.version.value_or(state->row->version);
    if (state->base.lib_Version < version) {
        return nullptr;
    }
    ++state->base.lib_OpenCnt;
    return &state->base;
}

// Its result is an address the program never uses; the host gives NULL.
APTR CloseLibrary(struct Library *library) {
    if (library == nullptr) {
        return nullptr;
    }
    LibraryState *state = StateOfBase(library);
    if (state->base.lib_OpenCnt == 0) {
        HOST_PROGRAMMER_ERROR("CloseLibrary of a library that is not open");
    }
    // An interface lives on its library: the last close comes after every DropInterface.
    if (state->base.lib_OpenCnt == 1 && state->row->mainInterface != nullptr &&
        state->row->mainInterface()->Data.RefCount != 0) {
        HOST_PROGRAMMER_ERROR("CloseLibrary while an interface got from that library is still "
                              "held; DropInterface comes first");
    }
    --state->base.lib_OpenCnt;
    return nullptr;
}

struct Interface *GetInterface(struct Library *library, CONST_STRPTR name, ULONG version,
                               const struct TagItem *) {
    if (library == nullptr) {
        return nullptr;
    }
    LibraryState *state = StateOfBase(library);
    if (state->base.lib_OpenCnt == 0) {
        HOST_PROGRAMMER_ERROR("GetInterface on a library that is not open");
    }
    // Every host library has one interface, "main", of version 1.
    if (name == nullptr || std::strcmp(name, "main") != 0 || version > 1 ||
        state->row->mainInterface == nullptr || OverrideFor(state->row->name).noInterface) {
        return nullptr;
    }
    Interface *iface = state->row->mainInterface();
    iface->Data.LibBase = library;
    iface->Data.Name = "main";
    iface->Data.Version = 1;
    ++iface->Data.RefCount;
    return iface;
}

void DropInterface(struct Interface *iface) {
    if (iface == nullptr) {
        return;
    }
    LibraryState *state = StateOfBase(iface->Data.LibBase);
    if (state->row->mainInterface == nullptr || state->row->mainInterface() != iface) {
        HOST_PROGRAMMER_ERROR("DropInterface of an interface that exec never handed out");
    }
    if (iface->Data.RefCount == 0) {
        HOST_PROGRAMMER_ERROR("DropInterface of an interface that is not held (dropped already)");
    }
    --iface->Data.RefCount;
}

// ---- The task and its signals

// Signals 0 to 15 belong to the system (CTRL-C is one of them); AllocSignal hands out 16 to 31.
constexpr ULONG SystemSignals = 0x0000ffff;

struct TaskState {
    Task task;
    IdleHook idleHook = nullptr;
    int forbidNesting = 0;
};

TaskState &Me() {
    static TaskState &me = *[] {
        auto *state = new TaskState{};
        state->task.tc_Node.ln_Type = NT_TASK;
        state->task.tc_Node.ln_Name = program_invocation_short_name;
        state->task.tc_SigAlloc = SystemSignals;
        return state;
    }();
    return me;
}

struct Task *FindTask(CONST_STRPTR name) {
    Task *me = &Me().task;
    if (name == nullptr || std::strcmp(name, me->tc_Node.ln_Name) == 0) {
        return me;
    }
    return nullptr;
}

BYTE AllocSignal(BYTE signalNum) {
    Task &task = Me().task;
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
    Task &task = Me().task;
    ULONG mask = signalNum >= 0 && signalNum <= 31 ? 1UL << signalNum : 0;
    if ((mask & ~SystemSignals & task.tc_SigAlloc) == 0) {
        HOST_PROGRAMMER_ERROR("FreeSignal of a signal that AllocSignal did not give");
    }
    task.tc_SigAlloc &= ~mask;
    task.tc_SigRecvd &= ~mask;
}

void Signal(struct Task *task, ULONG signals) {
    if (task != &Me().task) {
        HOST_PROGRAMMER_ERROR("Signal to a task other than the program's own");
    }
    task->tc_SigRecvd |= signals;
}

ULONG SetSignal(ULONG newSignals, ULONG signalMask) {
    Task &task = Me().task;
    ULONG old = task.tc_SigRecvd;
    task.tc_SigRecvd = (old & ~signalMask) | (newSignals & signalMask);
    return old;
}

// There is one task, so nothing else can raise a signal while it waits: when none is pending the
// idle hook blocks for the presenter's input, which sends the messages that raise them.
ULONG Wait(ULONG signalSet) {
    TaskState &me = Me();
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

// ---- Who holds what: the lists nodes are in, the ports exec made and the messages taken from
// them. Never destroyed, so calls made at exit still find it.

struct Ownership {
    std::unordered_map<const Node *, const List *> listOf; // each node exec linked, and where
    std::unordered_set<const MsgPort *> ports;             // made by CreateMsgPort, not deleted
    std::unordered_set<const Message *> taken;             // taken from a port, not yet replied
    std::unordered_map<const MsgPort *, ReplyHandler> handlers;
};

Ownership &Owned() {
    static Ownership &owned = *new Ownership;
    return owned;
}

// The port whose message list this is, if exec made it.
const MsgPort *PortOfList(const List *list) {
    for (const MsgPort *port : Owned().ports) {
        if (&port->mp_MsgList == list) {
            return port;
        }
    }
    return nullptr;
}

// ---- Lists. The head and tail sentinels are folded into struct List and are reached through
// struct Node pointers, the platform's layout (see exec/lists.h).

// A list made anew holds none of the nodes it held before.
void NewList(struct List *list) {
    std::erase_if(Owned().listOf, [list](const auto &entry) { return entry.second == list; });
    list->lh_Head = reinterpret_cast<Node *>(&list->lh_Tail);
    list->lh_Tail = nullptr;
    list->lh_TailPred = reinterpret_cast<Node *>(list);
}

void AddHead(struct List *list, struct Node *node) {
    node->ln_Succ = list->lh_Head;
    node->ln_Pred = reinterpret_cast<Node *>(list);
    list->lh_Head->ln_Pred = node;
    list->lh_Head = node;
    Owned().listOf[node] = list;
}

void AddTail(struct List *list, struct Node *node) {
    node->ln_Succ = reinterpret_cast<Node *>(&list->lh_Tail);
    node->ln_Pred = list->lh_TailPred;
    list->lh_TailPred->ln_Succ = node;
    list->lh_TailPred = node;
    Owned().listOf[node] = list;
}

// A message sent to a port and taken out of it again is the taker's until it is replied.
void Unlink(struct Node *node, const List *list) {
    node->ln_Pred->ln_Succ = node->ln_Succ;
    node->ln_Succ->ln_Pred = node->ln_Pred;
    Ownership &owned = Owned();
    owned.listOf.erase(node);
    if (node->ln_Type == NT_MESSAGE && PortOfList(list) != nullptr) {
        owned.taken.insert(reinterpret_cast<const Message *>(node));
    }
}

void Remove(struct Node *node) {
    auto found = Owned().listOf.find(node);
    if (found == Owned().listOf.end()) {
        HOST_PROGRAMMER_ERROR("Remove of a node that is in no list");
    }
    Unlink(node, found->second);
}

struct Node *RemHead(struct List *list) {
    Node *head = list->lh_Head;
    if (head->ln_Succ == nullptr) {
        return nullptr;
    }
    Unlink(head, list);
    return head;
}

// ---- Message ports

struct MsgPort *CreateMsgPort() {
    BYTE bit = AllocSignal(-1);
    if (bit == -1) {
        return nullptr;
    }
    auto *port = new MsgPort{};
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_SIGNAL;
    port->mp_SigBit = static_cast<UBYTE>(bit);
    port->mp_SigTask = &Me().task;
    NewList(&port->mp_MsgList);

    Owned().ports.insert(port);
    return port;
}

// The messages still waiting would be lost with the port: their senders never see them again.
void DeleteMsgPort(struct MsgPort *port) {
    if (port == nullptr) {
        return;
    }
    Ownership &owned = Owned();
    if (owned.ports.count(port) == 0) {
        HOST_PROGRAMMER_ERROR("DeleteMsgPort of a port CreateMsgPort did not make, or one "
                              "deleted already");
    }
    if (port->mp_MsgList.lh_Head->ln_Succ != nullptr) {
        HOST_PROGRAMMER_ERROR("DeleteMsgPort of a port while messages wait in it");
    }
    owned.ports.erase(port);
    owned.handlers.erase(port);
    FreeSignal(static_cast<BYTE>(port->mp_SigBit));
    delete port;
}

// Only the ports among the system objects: nothing else of them is asked for.
void FreeSysObject(ULONG type, APTR object) {
    if (type != ASOT_PORT) {
        HOST_PROGRAMMER_ERROR("FreeSysObject of a type this host does not make");
    }
    DeleteMsgPort(static_cast<struct MsgPort *>(object));
}

void Deliver(struct MsgPort *port, struct Message *message, UBYTE type) {
    message->mn_Node.ln_Type = type;
    Owned().taken.erase(message);
    AddTail(&port->mp_MsgList, &message->mn_Node);
    switch (port->mp_Flags & 3) {
    case PA_SIGNAL:
        Signal(static_cast<struct Task *>(port->mp_SigTask), 1UL << port->mp_SigBit);
        break;
    case PA_IGNORE:
        break;
    default:
        HOST_PROGRAMMER_ERROR("a port with a software interrupt; the host has none");
    }
}

void PutMsg(struct MsgPort *port, struct Message *message) {
    Deliver(port, message, NT_MESSAGE);
}

struct Message *GetMsg(struct MsgPort *port) {
    return reinterpret_cast<Message *>(RemHead(&port->mp_MsgList));
}

// Only what was taken from a port can be replied, and only once: the reply hands the message
// back to its sender, who may free or reuse it at once.
void ReplyMsg(struct Message *message) {
    if (message == nullptr) {
        return;
    }
    if (Owned().taken.erase(message) == 0) {
        HOST_PROGRAMMER_ERROR("ReplyMsg of a message that was not taken from its port, or was "
                              "replied already");
    }
    MsgPort *replyPort = message->mn_ReplyPort;
    if (replyPort == nullptr) {
        message->mn_Node.ln_Type = NT_FREEMSG;
        return;
    }
    auto handler = Owned().handlers.find(replyPort);
    if (handler != Owned().handlers.end()) {
        message->mn_Node.ln_Type = NT_REPLYMSG;
        handler->second(message);
        return;
    }
    Deliver(replyPort, message, NT_REPLYMSG);
}

// ---- Task switching. With one task there is nothing to hold off; the count catches an
// unbalanced pair.

void Forbid() {
    ++Me().forbidNesting;
}

void Permit() {
    if (Me().forbidNesting == 0) {
        HOST_PROGRAMMER_ERROR("Permit without Forbid");
    }
    --Me().forbidNesting;
}

} // namespace

struct Interface *ExecMainInterface() {
    static ExecIFace iface = {
        .Data = {},
        .OpenLibrary = OpenLibrary,
        .CloseLibrary = CloseLibrary,
        .GetInterface = GetInterface,
        .DropInterface = DropInterface,
        .FindTask = FindTask,
        .AllocSignal = AllocSignal,
        .FreeSignal = FreeSignal,
        .Signal = Signal,
        .SetSignal = SetSignal,
        .Wait = Wait,
        .CreateMsgPort = CreateMsgPort,
        .DeleteMsgPort = DeleteMsgPort,
        .PutMsg = PutMsg,
        .GetMsg = GetMsg,
        .ReplyMsg = ReplyMsg,
        .NewList = NewList,
        .AddHead = AddHead,
        .AddTail = AddTail,
        .Remove = Remove,
        .RemHead = RemHead,
        .Forbid = Forbid,
        .Permit = Permit,
        .FreeSysObject = FreeSysObject,
    };
    return reinterpret_cast<Interface *>(&iface);
}

void SetIdleHook(IdleHook hook) {
    Me().idleHook = hook;
}

int ForbidNesting() {
    return Me().forbidNesting;
}

void SetReplyHandler(MsgPort *port, ReplyHandler handler) {
    if (handler != nullptr) {
        Owned().handlers[port] = handler;
    } else {
        Owned().handlers.erase(port);
    }
}

void ForgetMessage(Message *message) {
    Ownership &owned = Owned();
    auto found = owned.listOf.find(&message->mn_Node);
    if (found != owned.listOf.end()) {
        Unlink(&message->mn_Node, found->second);
    }
    owned.taken.erase(message);
}

int MessagePortCount() {
    return static_cast<int>(Owned().ports.size());
}

// The signals AllocSignal gave that no port of exec's holds.
int SignalCount() {
    ULONG held = Me().task.tc_SigAlloc & ~SystemSignals;
    for (const MsgPort *port : Owned().ports) {
        held &= ~(1UL << port->mp_SigBit);
    }
    return std::popcount(held);
}

int OpenLibraryCount(const char *name) {
    LibraryState *state = FindLibrary(name);
    return state != nullptr ? state->base.lib_OpenCnt : 0;
}

int InterfaceCount(const char *name) {
    LibraryState *state = FindLibrary(name);
    if (state == nullptr || state->row->mainInterface == nullptr) {
        return 0;
    }
    return static_cast<int>(state->row->mainInterface()->Data.RefCount);
}

} // namespace host
