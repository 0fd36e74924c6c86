// The host's C library: fopen, fflush, fclose, fileno, remove, rename, stat and chmod of the
// whole program are linked to these (-Wl,--wrap), and opendir, readdir and closedir to
// host/clib/drawer_listings.cpp's, so a platform path such as
// "ENV:Brindmark/BrindmarkSetup.prefs" reaches the file it stands for under the host root. Paths
// without a colon pass unchanged.
//
// A volume path is found and used in one step: each call works on the drawer the walk down the
// volume holds open and a name in it (host/core/paths.h), never on a host path that another
// program could change meanwhile, and a path whose link leads out of the volume names nothing.
// Names are the program's spelling of the disk's (host/core/names.h).
//
// On a volume the calls keep the platform's rules: a volume holds files and drawers only, so
// fopen refuses anything else there as an object of the wrong type; and rename never replaces
// an existing name, as the platform's Rename refuses to, unless AMIGA_HOST_RENAME=posix asks for
// the replacing rename of POSIX.
//
// What a power cut must find is on the disk once the call returns, and no more is synced: a file
// written on a volume is synced with fsync when the program flushes it and when it is closed,
// unless nothing reached it since, and the drawer after a rename into it, the way GLib's and
// git's safe saves do; a removal is not synced. A failed fsync fails the fflush or the fclose.
//
// Four injected failures of AMIGA_HOST_FAIL act here, on volume paths only: DiskFull fills the
// volume part-way through a write; Crash:N kills the process at the Nth file operation, so tests
// can see what a Save cut short at each point leaves behind; Rename:N refuses the Nth rename, as
// a C library that will not rename onto an existing name does; Fsync makes the flush of a
// written file fail with EIO, as a failing disk does.
#include "host/clib/file_calls.h"
#include "host/clib/volume_files.h"
#include "host/clib/watched_stream.h"
#include "host/core/fail.h"
#include "host/core/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

extern "C" FILE *__real_fopen(const char *path, const char *mode);
extern "C" int __real_fclose(FILE *file);
extern "C" int __real_remove(const char *path);
extern "C" int __real_rename(const char *from, const char *to);
extern "C" int __real_stat(const char *path, struct stat *status);
extern "C" int __real_chmod(const char *path, mode_t mode);
extern "C" int __real_fflush(FILE *file);
extern "C" int __real_fileno(FILE *file);

using host::LastLink;
using host::VolumePlace;

namespace {

// How much a stream opened for writing takes under AMIGA_HOST_FAIL=DiskFull before the volume
// is "full": enough that the failure comes part-way through a settings file.
constexpr size_t DiskFullAfter = 40;

std::mutex &StreamsLock() {
    static std::mutex lock;
    return lock;
}

// The streams open on a volume, until they are closed: the descriptor of the file under each (a
// watched stream has none of its own), the platform path, and for a watched stream its watch.
struct VolumeStream {
    int descriptor;
    std::string path;
    host::WatchedStream *watched;
    bool writing;
};

std::map<FILE *, VolumeStream> &VolumeStreams() {
    static std::map<FILE *, VolumeStream> streams;
    return streams;
}

std::optional<VolumeStream> FindStream(FILE *file, bool forget) {
    std::lock_guard<std::mutex> guard(StreamsLock());
    auto found = VolumeStreams().find(file);
    if (found == VolumeStreams().end()) {
        return std::nullopt;
    }
    VolumeStream stream = found->second;
    if (forget) {
        VolumeStreams().erase(found);
    }
    return stream;
}

// Opening a FIFO for reading waits for a writer, which may never come: a settings file that is
// a FIFO would hang the editor at start-up. Opened without waiting, a FIFO that no one writes
// reads as empty; O_NONBLOCK is cleared again so that reads wait as usual.
FILE *OpenForReading(const char *path, const char *mode) {
    int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    FILE *file =
        flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

bool OnVolume(const char *path) {
    return host::IsVolumePath(path);
}

// How often a call looks its path up again when a link came in the place of the name it found.
constexpr int LinkSwapTries = 3;

// fsync, or under AMIGA_HOST_FAIL=Fsync the EIO of a failing disk.
int SyncDescriptor(int descriptor) {
    if (host::FailureListed("Fsync")) {
        errno = EIO;
        return -1;
    }
    return fsync(descriptor);
}

// The drawer of a platform path: "ENV:Brindmark" for "ENV:Brindmark/BrindmarkSetup.prefs",
// "ENV:" for "ENV:x".
std::string DrawerOf(const char *path) {
    std::string text = path;
    size_t slash = text.rfind('/');
    return slash != std::string::npos ? text.substr(0, slash) : text.substr(0, text.find(':') + 1);
}

// Makes a rename into the drawer durable. A file system that cannot sync a directory has nothing
// to wait for: the rename stands either way, so the outcome is only noted.
void SyncDrawer(const char *platformPath, int drawer) {
    host::NoteFileCall({"fsync", DrawerOf(platformPath)}, fsync(drawer) == 0);
}

// The last name of a volume path, and whether two paths have the same text before it.
std::string_view LastName(std::string_view path) {
    return path.substr(path.find_last_of(":/") + 1);
}

bool SameDrawer(std::string_view a, std::string_view b) {
    return OnVolume(b.data()) &&
           a.substr(0, a.size() - LastName(a).size()) == b.substr(0, b.size() - LastName(b).size());
}

// A host path is the C library's as it stands. A FIFO opened for reading there never waits.
FILE *OpenHostFile(const char *path, const char *mode) {
    return mode[0] == 'r' && !host::WritesTo(mode) ? OpenForReading(path, mode)
                                                   : __real_fopen(path, mode);
}

// The descriptor of a volume file, looked up anew when a link came in its name's place meanwhile.
int OpenOnVolume(const char *path, const char *mode) {
    int descriptor = -1;
    for (int tries = 0; tries < LinkSwapTries && descriptor < 0; ++tries) {
        std::optional<VolumePlace> place = host::FindVolumePlace(path, LastLink::Follow);
        descriptor = place ? host::OpenVolumeFile(*place, mode) : -1;
        if (descriptor < 0 && errno != ELOOP) {
            break;
        }
    }
    return descriptor;
}

// The stream over a volume file's descriptor: watched when it writes or a failure is injected.
FILE *OpenVolumeStream(int descriptor, const char *mode, host::WatchedStream **watched) {
    *watched = nullptr;
    bool full = host::WritesTo(mode) && host::FailureListed("DiskFull");
    if (host::WritesTo(mode) || host::FailureListed("Crash")) {
        return host::OpenWatchedStream(
            descriptor, mode, full ? DiskFullAfter : std::numeric_limits<size_t>::max(), watched);
    }
    FILE *file = fdopen(descriptor, mode);
    if (file == nullptr) {
        int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

// Puts what a stream wrote on the disk, when something is not there yet, and notes it. False
// with errno set when the disk failed.
bool SyncStream(const VolumeStream &stream) {
    if (stream.watched == nullptr || !stream.watched->unsynced) {
        return true;
    }
    bool synced = SyncDescriptor(stream.descriptor) == 0;
    int error = errno;
    host::NoteFileCall({"fsync", stream.path}, synced);
    stream.watched->unsynced = !synced;
    errno = error;
    return synced;
}

} // namespace

extern "C" FILE *__wrap_fopen(const char *path, const char *mode) {
    // Only the platform's volumes fail; the host's own files (pictures, dumps) are left alone.
    if (!OnVolume(path)) {
        return OpenHostFile(path, mode);
    }
    // The rename setting is checked on the first file call, not on the first rename only.
    host::RenameReplaces();
    host::CountFileOperation();
    int descriptor = OpenOnVolume(path, mode);
    int error = errno;
    host::NoteFileCall({"fopen", path, mode}, descriptor >= 0);
    errno = error;
    if (descriptor < 0) {
        return nullptr;
    }
    host::WatchedStream *watched = nullptr;
    FILE *file = OpenVolumeStream(descriptor, mode, &watched);
    if (file != nullptr) {
        std::lock_guard<std::mutex> guard(StreamsLock());
        VolumeStreams()[file] = {descriptor, path, watched, host::WritesTo(mode)};
    }
    return file;
}

// What a stream written on a volume still buffers goes to the file first, then the file to the
// disk, unless a flush put it there and nothing was written since.
extern "C" int __wrap_fclose(FILE *file) {
    std::optional<VolumeStream> stream = FindStream(file, true);
    if (!stream || !stream->writing) {
        return __real_fclose(file);
    }
    int error = 0;
    if (__real_fflush(file) != 0 || !SyncStream(*stream)) {
        error = errno;
    }
    if (__real_fclose(file) != 0 && error == 0) {
        error = errno;
    }
    host::NoteFileCall({"fclose", stream->path}, error == 0);
    errno = error;
    return error == 0 ? 0 : EOF;
}

// A stream written on a volume is on the disk once fflush returns, as after fclose: the program
// can make a file durable while it still holds it. fflush(NULL) flushes as the C library's does.
extern "C" int __wrap_fflush(FILE *file) {
    std::optional<VolumeStream> stream = file != nullptr ? FindStream(file, false) : std::nullopt;
    if (__real_fflush(file) != 0) {
        return EOF;
    }
    return !stream || !stream->writing || SyncStream(*stream) ? 0 : EOF;
}

// A watched stream's descriptor is the file's, as for any other stream.
extern "C" int __wrap_fileno(FILE *file) {
    std::optional<VolumeStream> stream = FindStream(file, false);
    return stream ? stream->descriptor : __real_fileno(file);
}

extern "C" int __wrap_remove(const char *path) {
    if (!OnVolume(path)) {
        return __real_remove(path);
    }
    host::CountFileOperation();
    std::optional<VolumePlace> place = host::FindVolumePlace(path, LastLink::Keep);
    int result = place ? host::RemoveVolumeFile(*place) : -1;
    int error = errno;
    host::NoteFileCall({"remove", path}, result == 0);
    errno = error;
    return result;
}

// A rename on a volume on either side keeps the volume's rules; a host path there is taken as
// it stands.
extern "C" int __wrap_rename(const char *from, const char *to) {
    if (!OnVolume(from) && !OnVolume(to)) {
        return __real_rename(from, to);
    }
    host::CountFileOperation();
    std::optional<VolumePlace> fromPlace;
    std::optional<VolumePlace> toPlace;
    host::NameAt fromName = {AT_FDCWD, from};
    host::NameAt toName = {AT_FDCWD, to};
    // Where each name is, whether or not something stands there.
    bool located = true;
    if (OnVolume(from)) {
        fromPlace = host::FindVolumePlace(from, LastLink::Keep);
        located = fromPlace.has_value();
        fromName =
            located ? host::NameAt{fromPlace->drawer.get(), fromPlace->name.c_str()} : fromName;
    }
    // A new name in the drawer of the old one, as most renames give, is looked up there.
    std::optional<host::VolumeName> sibling;
    if (fromPlace && SameDrawer(from, to)) {
        sibling = host::LookUpName(fromPlace->drawer.get(), LastName(to));
        if (sibling && sibling->found && S_ISLNK(sibling->found->st_mode)) {
            sibling.reset(); // a link must be looked into
        }
    }
    if (sibling) {
        toName = {fromPlace->drawer.get(), sibling->name.c_str()};
    } else if (located && OnVolume(to)) {
        toPlace = host::FindVolumePlace(to, LastLink::Keep);
        located = toPlace.has_value();
        toName = located ? host::NameAt{toPlace->drawer.get(), toPlace->name.c_str()} : toName;
    }
    int result = -1;
    if (!located) {
        result = -1;
    } else if (host::FailureListed("Rename") && host::ShouldFail("Rename")) {
        errno = EEXIST;
    } else if (fromPlace && !fromPlace->found) {
        errno = ENOENT;
    } else if ((fromPlace && fromPlace->name.empty()) || (toPlace && toPlace->name.empty())) {
        errno = EBUSY; // a volume itself, or a drawer named by no name in another
    } else {
        result = host::RenameVolumeFile(fromName, toName, host::RenameReplaces());
    }
    int error = errno;
    host::NoteFileCall({"rename", from, to}, result == 0);
    if (result == 0 && OnVolume(to)) {
        SyncDrawer(to, toName.drawer);
    }
    errno = error;
    return result;
}

// stat follows a link on a volume to where it leads, and gives what the path's look found.
extern "C" int __wrap_stat(const char *path, struct stat *status) {
    if (!OnVolume(path)) {
        return __real_stat(path, status);
    }
    std::optional<VolumePlace> place = host::FindVolumePlace(path, LastLink::Follow);
    if (!place) {
        return -1;
    }
    if (!place->found) {
        errno = ENOENT;
        return -1;
    }
    *status = *place->found;
    return 0;
}

extern "C" int __wrap_chmod(const char *path, mode_t mode) {
    if (!OnVolume(path)) {
        return __real_chmod(path, mode);
    }
    std::optional<VolumePlace> place = host::FindVolumePlace(path, LastLink::Follow);
    if (!place) {
        return -1;
    }
    if (place->name.empty()) {
        return fchmod(place->drawer.get(), mode);
    }
    return fchmodat(place->drawer.get(), place->name.c_str(), mode, AT_SYMLINK_NOFOLLOW);
}
