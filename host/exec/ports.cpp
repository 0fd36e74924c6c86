// exec's message ports and messages: what was taken from a port is the taker's until it is
// replied, and a reply hands it back to its sender at once.
#include "host/exec/state.h"

#include "host/core/programmer_error.h"

#include <exec/exectags.h>

namespace host {
namespace exec {
namespace {

void Deliver(struct MsgPort *port, struct Message *message, UBYTE type) {
    message->mn_Node.ln_Type = type;
    TheOwnership().taken.erase(message);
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

} // namespace

struct MsgPort *CreateMsgPort() {
    BYTE bit = AllocSignal(-1);
    if (bit == -1) {
        return nullptr;
    }
    auto *port = new MsgPort{};
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_Flags = PA_SIGNAL;
    port->mp_SigBit = static_cast<UBYTE>(bit);
    port->mp_SigTask = &TheTask().task;
    NewList(&port->mp_MsgList);

    TheOwnership().ports.insert(port);
    return port;
}

// The messages still waiting would be lost with the port: their senders never see them again.
void DeleteMsgPort(struct MsgPort *port) {
    if (port == nullptr) {
        return;
    }
    Ownership &owned = TheOwnership();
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

void PutMsg(struct MsgPort *port, struct Message *message) {
    Deliver(port, message, NT_MESSAGE);
}

struct Message *GetMsg(struct MsgPort *port) {
    return reinterpret_cast<Message *>(RemHead(&port->mp_MsgList));
}

// With one task nothing but the program's own calls and the presenter's input can fill a port,
// so an empty one waits as Wait does, for the input that sends to it.
struct Message *WaitPort(struct MsgPort *port) {
    while (port->mp_MsgList.lh_Head->ln_Succ == nullptr) {
        Wait(1UL << port->mp_SigBit);
    }
    return reinterpret_cast<Message *>(port->mp_MsgList.lh_Head);
}

// Only what was taken from a port can be replied, and only once: the reply hands the message
// back to its sender, who may free or reuse it at once.
void ReplyMsg(struct Message *message) {
    if (message == nullptr) {
        return;
    }
    if (TheOwnership().taken.erase(message) == 0) {
        HOST_PROGRAMMER_ERROR("ReplyMsg of a message that was not taken from its port, or was "
                              "replied already");
    }
    MsgPort *replyPort = message->mn_ReplyPort;
    if (replyPort == nullptr) {
        message->mn_Node.ln_Type = NT_FREEMSG;
        return;
    }
    auto handler = TheOwnership().handlers.find(replyPort);
    if (handler != TheOwnership().handlers.end()) {
        message->mn_Node.ln_Type = NT_REPLYMSG;
        handler->second(message);
        return;
    }
    Deliver(replyPort, message, NT_REPLYMSG);
}

} // namespace exec

void SetReplyHandler(MsgPort *port, ReplyHandler handler) {
    if (handler != nullptr) {
        exec::TheOwnership().handlers[port] = handler;
    } else {
        exec::TheOwnership().handlers.erase(port);
    }
}

int MessagePortCount() {
    return static_cast<int>(exec::TheOwnership().ports.size());
}

} // namespace host
