// Host-side face of exec: what the host's other libraries, the presenters and tests need of it
// beyond the platform's calls.
#pragma once

#include "host/core/libraries.h"

struct ExecIFace;
struct Message;
struct MsgPort;

namespace host {

// exec's calls as the host's other libraries make them: through the main interface that exec's
// row of the registry hands out. IExec is the program's own variable, which the program may
// leave unset and its tests swap for fakes of their own.
inline struct ExecIFace *Exec() {
    return reinterpret_cast<struct ExecIFace *>(ExecMainInterface());
}

// Called by Wait when none of the awaited signals is pending: it blocks until input arrives and
// delivers it (which signals ports). Installed by the presenter once the screen exists; nullptr
// removes it again.
using IdleHook = void (*)();
void SetIdleHook(IdleHook hook);

// Nesting depth of Forbid, 0 when task switching is allowed.
int ForbidNesting();

// Opens and interfaces currently held, for tests that check everything was given back.
int OpenLibraryCount(const char *name);
int InterfaceCount(const char *name);
// Ports made by CreateMsgPort and not deleted, and signals AllocSignal gave that no such port
// holds.
int MessagePortCount();
int SignalCount();

// A message replied to the port goes to the handler at once instead of being queued there: the
// sender takes it back the moment it is replied. nullptr removes the handler.
using ReplyHandler = void (*)(Message *message);
void SetReplyHandler(MsgPort *port, ReplyHandler handler);

// The sender is about to free a message it sent, wherever it is now: exec takes it out of the
// port it waits in and forgets that it was taken, so a later ReplyMsg of it is refused.
void ForgetMessage(Message *message);

} // namespace host
