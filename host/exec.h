// Host-side hooks of exec that the other host libraries and tests use.
#pragma once

#include <exec/types.h>

namespace host {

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

// dos locks currently held, for the same purpose.
int LockCount();

// A misuse of the platform by the program (a double close, a Wait that can never end): prints
// where and why and aborts.
[[noreturn]] void ProgrammerError(const char *file, int line, const char *message);
#define HOST_PROGRAMMER_ERROR(message) ::host::ProgrammerError(__FILE__, __LINE__, (message))

// Ends the program before its main() returns (a script that ran out, a display that went away):
// what the program still holds then is no leak of its own, so it is not reported at exit.
[[noreturn]] void EndProgram(int status);

} // namespace host
