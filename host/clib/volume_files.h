// The platform's rules for the files of a volume, which the host's C library keeps on every
// volume path once it has found the place the path names (host/core/paths.h).
#pragma once

#include "host/core/paths.h"

namespace host {

// Whether fopen's mode writes to the file.
bool WritesTo(const char *mode);

// Opens the file at a place of a volume for fopen's mode: its descriptor, or -1 with errno set.
// What is neither file nor drawer is refused (ENXIO), and so is a drawer (EISDIR), before
// anything waits on it; a file whose owner may not read it is not opened for reading, nor one he
// may not write for writing (EACCES), whoever runs the program. A file open is in use between
// programs too: open for writing, no other open of it succeeds; open for reading,
// none for writing (EBUSY). A file made with "x" is held from the moment it has its name, and
// "w" empties a file only once it is known not to be in use. A file taken away by another
// program between the open and the hold is opened anew. ELOOP when a link has come in the
// name's place since the place was found.
int OpenVolumeFile(const VolumePlace &place, const char *mode);

// Removes what stands at a place of a volume, unless it is a file in use (EBUSY), as the
// platform refuses to delete an open file. The look and the removal are one step to every other
// call of the host: nothing renames or removes a name in that drawer meanwhile, and what is
// removed is the file that was looked at.
int RemoveVolumeFile(const VolumePlace &place);

// Whether rename on a volume replaces an existing name (AMIGA_HOST_RENAME=posix) rather than
// refusing it as the platform does (platform, the default); a value it cannot take is refused.
bool RenameReplaces();

// One side of a rename: a drawer and a name in it, or AT_FDCWD and a host path.
struct NameAt {
    int drawer;
    const char *name;
};

// The rename of one name to another, on a volume on at least one side: -1 with EEXIST when the
// new name is taken, unless replace. No removal in either drawer comes between its look and
// its removal.
int RenameVolumeFile(NameAt from, NameAt to, bool replace);

} // namespace host
