// Intuition's messages: each IntuiMessage is made here, queued at a window's UserPort, and
// freed the moment it is replied, when its window closes (also one taken and not yet replied:
// it belongs to the window), or at exit.
#include "host/intuition.h"
#include "host/intuition/state.h"

#include "host/core/clock.h"
#include "host/core/programmer_error.h"
#include "host/exec.h"

#include <interfaces/exec.h>

#include <vector>

namespace host::intuition {

namespace {

MessageGoneHook MessageGone = nullptr;

void Free(ScreenState &state, IntuiMessage *message) {
    ForgetMessage(&message->ExecMessage);
    state.messages.erase(message);
    delete message;
}

// A replied message has no copy left to let go: GadTools takes its copy back before it replies.
void FreeReplied(Message *message) {
    ScreenState *state = TheScreen();
    auto *intuiMessage = reinterpret_cast<IntuiMessage *>(message);
    if (state == nullptr || state->messages.count(intuiMessage) == 0) {
        HOST_PROGRAMMER_ERROR("a message came back to intuition that intuition never sent");
    }
    Free(*state, intuiMessage);
}

} // namespace

void MakeReplyPort(ScreenState &state) {
    state.replyPort = Exec()->CreateMsgPort();
    if (state.replyPort == nullptr) {
        HOST_PROGRAMMER_ERROR("no signal left for intuition's reply port");
    }
    state.replyPort->mp_Flags = PA_IGNORE;
    SetReplyHandler(state.replyPort, FreeReplied);
}

void DeleteReplyPort(ScreenState &state) {
    Exec()->DeleteMsgPort(state.replyPort);
    state.replyPort = nullptr;
}

void FreeQueued(ScreenState &state, MsgPort *port, const Window *window) {
    std::vector<IntuiMessage *> queued;
    for (Node *node = port->mp_MsgList.lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ) {
        auto *message = reinterpret_cast<IntuiMessage *>(node);
        if (state.messages.count(message) != 0 && message->IDCMPWindow == window) {
            queued.push_back(message);
        }
    }
    for (IntuiMessage *message : queued) {
        Free(state, message);
    }
}

// Those taken and not yet replied may have been copied: the copies go first.
void FreeMessagesOf(ScreenState &state, const Window *window) {
    std::vector<IntuiMessage *> sent;
    for (IntuiMessage *message : state.messages) {
        if (message->IDCMPWindow == window) {
            sent.push_back(message);
        }
    }
    for (IntuiMessage *message : sent) {
        if (MessageGone != nullptr) {
            MessageGone(message);
        }
        Free(state, message);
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
    state.messages.insert(message);
    Exec()->PutMsg(window.UserPort, &message->ExecMessage);
}

// At exit, also one in the middle of a run, the messages and ports Intuition made go back.
void FreeMessagesAtExit() {
    ScreenState *state = TheScreen();
    if (state == nullptr) {
        return;
    }
    for (auto &host : state->windows) {
        FreeMessagesOf(*state, &host->window);
        if (host->ownPort != nullptr) {
            Exec()->DeleteMsgPort(host->ownPort);
            if (host->window.UserPort == host->ownPort) {
                host->window.UserPort = nullptr;
            }
            host->ownPort = nullptr;
        }
    }
    DeleteReplyPort(*state);
}

} // namespace host::intuition

namespace host {

void SetMessageGoneHook(MessageGoneHook hook) {
    intuition::MessageGone = hook;
}

} // namespace host
