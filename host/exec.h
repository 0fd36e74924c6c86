// Host-side hooks of exec that the presenters and tests use.
#pragma once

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

} // namespace host
