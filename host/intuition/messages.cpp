// Intuition's messages: each IntuiMessage is made here, queued at a window's UserPort, and
// freed once it comes back replied, when its window closes, or at exit.
#include "host/intuition/state.h"

#include "host/clock.h"

#include <proto/exec.h>

namespace host::intuition {

namespace {

bool IsOurs(const Message *message, const ScreenState &state) {
    return message->mn_ReplyPort == state.replyPort;
}

} // namespace

void FreeReplied(ScreenState &state) {
    while (Message *message = IExec->GetMsg(state.replyPort)) {
        delete reinterpret_cast<IntuiMessage *>(message);
    }
}

void FreeQueued(ScreenState &state, MsgPort *port, const Window *window) {
    if (port == nullptr) {
        return;
    }
    Node *node = port->mp_MsgList.lh_Head;
    while (node->ln_Succ != nullptr) {
        Node *next = node->ln_Succ;
        auto *message = reinterpret_cast<IntuiMessage *>(node);
        if (IsOurs(&message->ExecMessage, state) && message->IDCMPWindow == window) {
            IExec->Remove(node);
            delete message;
        }
        node = next;
    }
}

void Post(ScreenState &state, HostWindow &host, ULONG idcmpClass, UWORD code, APTR address) {
    Window &window = host.window;
    window.MouseX = static_cast<WORD>(state.pointerX - window.LeftEdge);
    window.MouseY = static_cast<WORD>(state.pointerY - window.TopEdge);
    window.GZZMouseX = static_cast<WORD>(window.MouseX - window.BorderLeft);
    window.GZZMouseY = static_cast<WORD>(window.MouseY - window.BorderTop);
    if (!(window.IDCMPFlags & idcmpClass) || window.UserPort == nullptr) {
        return;
    }
    auto *message = new IntuiMessage{};
    message->ExecMessage.mn_Node.ln_Type = NT_MESSAGE;
    message->ExecMessage.mn_ReplyPort = state.replyPort;
    message->ExecMessage.mn_Length = sizeof(IntuiMessage);
    message->Class = idcmpClass;
    message->Code = code;
    message->Qualifier = state.qualifier;
    message->IAddress = address;
    message->MouseX = window.MouseX;
    message->MouseY = window.MouseY;
    const uint64_t now = ElapsedMicros();
    message->Seconds = static_cast<ULONG>(now / 1000000);
    message->Micros = static_cast<ULONG>(now % 1000000);
    message->IDCMPWindow = &window;
    IExec->PutMsg(window.UserPort, &message->ExecMessage);
}

// At exit, also one in the middle of a run, the messages and ports Intuition made go back while
// exec is still there; the windows themselves go with the screen's static state.
void FreeMessagesAtExit() {
    ScreenState *state = Current();
    if (state == nullptr || IExec == nullptr) {
        return;
    }
    for (auto &host : state->windows) {
        FreeQueued(*state, host->window.UserPort, &host->window);
        if (host->ownPort != nullptr) {
            FreeQueued(*state, host->ownPort, &host->window);
            IExec->DeleteMsgPort(host->ownPort);
            if (host->window.UserPort == host->ownPort) {
                host->window.UserPort = nullptr;
            }
            host->ownPort = nullptr;
        }
    }
    FreeReplied(*state);
    IExec->DeleteMsgPort(state->replyPort);
    state->replyPort = nullptr;
}

} // namespace host::intuition
