// The watched stream of a volume file (fopencookie): each write goes to the file's descriptor at
// once, takes only what the volume still has room for, and counts as a file operation, as its
// close does.
#include "host/clib/watched_stream.h"
#include "host/clib/volume_files.h"
#include "host/core/fail.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace host {
namespace {

ssize_t ReadWatchedStream(void *cookie, char *buffer, size_t size) {
    return read(static_cast<WatchedStream *>(cookie)->descriptor, buffer, size);
}

// Takes what still fits and refuses the rest, as a full volume does. Each write reaches the file
// at once, so a crash after it finds it there.
ssize_t WriteWatchedStream(void *cookie, const char *buffer, size_t size) {
    CountFileOperation();
    auto *stream = static_cast<WatchedStream *>(cookie);
    size_t taken = 0;
    while (taken < std::min(size, stream->room)) {
        ssize_t wrote =
            write(stream->descriptor, buffer + taken, std::min(size, stream->room) - taken);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        taken += static_cast<size_t>(wrote);
        stream->unsynced = true;
    }
    stream->room -= taken;
    if (taken < size && stream->room == 0) {
        errno = ENOSPC;
    }
    return static_cast<ssize_t>(taken);
}

int SeekWatchedStream(void *cookie, off64_t *offset, int whence) {
    off_t at = lseek(static_cast<WatchedStream *>(cookie)->descriptor, *offset, whence);
    if (at < 0) {
        return -1;
    }
    *offset = at;
    return 0;
}

int CloseWatchedStream(void *cookie) {
    CountFileOperation();
    auto *stream = static_cast<WatchedStream *>(cookie);
    int result = close(stream->descriptor);
    delete stream;
    return result;
}

} // namespace

void CountFileOperation() {
    if (FailureListed("Crash") && ShouldFail("Crash")) {
        std::raise(SIGKILL);
    }
}

FILE *OpenWatchedStream(int descriptor, const char *mode, size_t room, WatchedStream **watched) {
    // A stream opened for writing has its file to sync at the close, an emptied one too.
    *watched = new WatchedStream{descriptor, room, true};
    cookie_io_functions_t functions = {ReadWatchedStream, WriteWatchedStream, SeekWatchedStream,
                                       CloseWatchedStream};
    FILE *file = fopencookie(*watched, mode, functions);
    if (file == nullptr) {
        close(descriptor);
        delete *watched;
        return nullptr;
    }
    if (WritesTo(mode) && FailureListed("Crash")) {
        std::setvbuf(file, nullptr, _IONBF, 0);
    }
    return file;
}

} // namespace host
