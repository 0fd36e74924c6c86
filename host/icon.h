// Host-side hooks of the host's icon.library, for the report of what a program still holds and
// for the host's own programs that read an icon the way the platform does.
#pragma once

#include <exec/types.h>

namespace host {

// Disk objects made by GetDiskObject and not yet freed with FreeDiskObject.
int DiskObjectCount();

// Why the last GetDiskObject gave NULL, as the platform's IoErr() would say: a code of
// dos/errors.h, 0 after a GetDiskObject that gave an icon.
LONG LastIconError();

} // namespace host
