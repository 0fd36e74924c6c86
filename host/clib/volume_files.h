// The platform's rules for the files of a volume, which the host's C library keeps on every
// volume path once it has mapped it to a host path.
#pragma once

#include <cstdio>
#include <string>

namespace host {

// Opens the file at the host path of a volume for fopen's mode. What is neither file nor drawer
// is refused (ENXIO), and so is a drawer (EISDIR), before anything waits on it; a file whose
// owner may not read it is not opened for reading (EACCES), whoever runs the program. A file open
// is in use between programs too: open for writing, no other open of it succeeds; open for reading,
// none for writing (EBUSY). A file made with "x" is locked from the moment it has its name, and
// "w" empties a file only once it is known not to be in use.
FILE *OpenVolumeFile(const std::string &path, const char *mode);

// Removes the file at the host path of a volume unless it is in use (EBUSY), as the platform
// refuses to delete an open file.
int RemoveVolumeFile(const std::string &path);

// Whether rename on a volume replaces an existing name (AMIGA_HOST_RENAME=posix) rather than
// refusing it as the platform does (platform, the default); a value it cannot take is refused.
bool RenameReplaces();

// The platform's rename of two host paths: -1 with EEXIST when the new name is taken.
int RenameWithoutReplacing(const char *from, const char *to);

} // namespace host
