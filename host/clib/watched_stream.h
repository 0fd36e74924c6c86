// The watched stream of a volume file: a stream over the file's descriptor that sees each write
// reaching the file, so that the host's C library can sync what was written, fill the volume
// under AMIGA_HOST_FAIL=DiskFull and count the file operations of Crash:N.
#pragma once

#include <cstddef>
#include <cstdio>

namespace host {

// What a watched stream knows of its file besides the stream.
struct WatchedStream {
    int descriptor;
    size_t room;   // what the volume still takes
    bool unsynced; // what reached the file since it was last synced is not on the disk yet
};

// Under Crash:N, one more file operation: fopen, a write that reaches the file, fclose, rename
// or remove. The Nth is never carried out; SIGKILL leaves no chance to tidy up, as a power cut.
// Operations are counted only while Crash is listed.
void CountFileOperation();

// A stream over the descriptor that takes room bytes before it fails with ENOSPC and counts its
// writes and its close; watched is set to its watch, which the stream's close frees. Under
// Crash:N a stream for writing is unbuffered, so that every line of a settings file is a write
// of its own and a crash can come between any two of them. The stream, or nullptr with the
// descriptor closed.
FILE *OpenWatchedStream(int descriptor, const char *mode, size_t room, WatchedStream **watched);

} // namespace host
