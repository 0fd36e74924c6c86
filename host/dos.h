// Host-side face of dos, for tests and amiga-run, which check that everything was given back.
#pragma once

#include <dos/dos.h>

namespace host {

// Locks made by Lock and not yet given back with UnLock.
int LockCount();
// Whether the lock is one of them.
bool IsLockHeld(BPTR lock);

} // namespace host
