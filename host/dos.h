// Host-side face of dos, for tests that check everything was given back.
#pragma once

namespace host {

// Locks made by Lock and not yet given back with UnLock.
int LockCount();

} // namespace host
