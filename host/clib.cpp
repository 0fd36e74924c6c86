// The host's C library: fopen, fclose, remove, rename, stat and chmod of the whole program are
// linked to these (-Wl,--wrap), so a platform path such as "ENV:Brindmark/BrindmarkSetup.prefs"
// reaches the file it stands for under the host root. Paths without a colon pass unchanged.
//
// A volume path is found and used in one step: each call works on the drawer the walk down the
// volume holds open and a name in it (host/core/paths.h), never on a host path that another
// program could change meanwhile, and a path whose link leads out of the volume names nothing.
//
// On a volume the calls keep the platform's rules: a volume holds files and drawers only, so
// fopen refuses anything else there as an object of the wrong type; and rename never replaces
// an existing name, as the platform's Rename refuses to, unless AMIGA_HOST_RENAME=posix asks for
// the replacing rename of POSIX.
//
// What was written to a volume is on the disk once the call returns, as the platform's own file
// systems have it: a file opened for writing is flushed with fsync before it is closed, and the
// drawer after a rename or a removal, the way GLib's and git's safe saves do. A failed fsync
// fails the fclose.
//
// Four injected failures of AMIGA_HOST_FAIL act here, on volume paths only: DiskFull fills the
// volume part-way through a write; Crash:N kills the process at the Nth file operation, so tests
// can see what a Save cut short at each point leaves behind; Rename:N refuses the Nth rename, as
// a C library that will not rename onto an existing name does; Fsync makes the flush of a
// written file fail with EIO, as a failing disk does.
#include "host/clib.h"
#include "host/clib/volume_files.h"
#include "host/core/fail.h"
#include "host/core/paths.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" FILE *__real_fopen(const char *path, const char *mode);
extern "C" int __real_fclose(FILE *file);
extern "C" int __real_remove(const char *path);
extern "C" int __real_rename(const char *from, const char *to);
extern "C" int __real_stat(const char *path, struct stat *status);
extern "C" int __real_chmod(const char *path, mode_t mode);

using host::LastLink;
using host::VolumePlace;

namespace {

std::mutex &FileCallsLock() {
    static std::mutex lock;
    return lock;
}

// Nothing until a test starts the record.
std::optional<std::vector<std::string>> &FileCallRecord() {
    static std::optional<std::vector<std::string>> record;
    return record;
}

void NoteFileCall(std::string call, bool succeeded) {
    if (!succeeded) {
        call += " failed";
    }
    std::lock_guard<std::mutex> guard(FileCallsLock());
    if (FileCallRecord()) {
        FileCallRecord()->push_back(std::move(call));
    }
}

// The streams opened for writing on a volume, with the descriptor of the file under each (a
// watched stream has none of its own) and the platform path, until they are closed.
struct WrittenFile {
    int descriptor;
    std::string path;
};

std::map<FILE *, WrittenFile> &WrittenFiles() {
    static std::map<FILE *, WrittenFile> files;
    return files;
}

// How much a stream opened for writing takes under AMIGA_HOST_FAIL=DiskFull before the volume
// is "full": enough that the failure comes part-way through a settings file.
constexpr size_t DiskFullAfter = 40;

// Under Crash:N, one more file operation: fopen, a write that reaches the file, fclose, rename
// or remove. The Nth is never carried out; SIGKILL leaves no chance to tidy up, as a power cut.
// Operations are counted only while Crash is listed, as are refused renames below.
void CountFileOperation() {
    if (host::FailureListed("Crash") && host::ShouldFail("Crash")) {
        std::raise(SIGKILL);
    }
}

// A volume's stream under an injected failure, over the real stream of the file.
struct WatchedStream {
    FILE *file;
    size_t room; // what the volume still takes
};

ssize_t ReadWatchedStream(void *cookie, char *buffer, size_t size) {
    FILE *file = static_cast<WatchedStream *>(cookie)->file;
    size_t got = std::fread(buffer, 1, size, file);
    return std::ferror(file) ? -1 : static_cast<ssize_t>(got);
}

// Takes what still fits and refuses the rest, as a full volume does.
ssize_t WriteWatchedStream(void *cookie, const char *buffer, size_t size) {
    CountFileOperation();
    auto *stream = static_cast<WatchedStream *>(cookie);
    size_t taken = std::fwrite(buffer, 1, std::min(size, stream->room), stream->file);
    stream->room -= taken;
    // Each write reaches the file at once, so a crash after it finds it there.
    std::fflush(stream->file);
    if (taken < size) {
        errno = ENOSPC;
    }
    return static_cast<ssize_t>(taken);
}

int SeekWatchedStream(void *cookie, off64_t *offset, int whence) {
    FILE *file = static_cast<WatchedStream *>(cookie)->file;
    if (fseeko(file, *offset, whence) != 0) {
        return -1;
    }
    *offset = ftello(file);
    return 0;
}

int CloseWatchedStream(void *cookie) {
    CountFileOperation();
    auto *stream = static_cast<WatchedStream *>(cookie);
    int result = std::fclose(stream->file);
    delete stream;
    return result;
}

bool OpensForWriting(const char *mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

// A stream over file that takes room bytes before it fails with ENOSPC and counts its writes
// and its close. Under Crash:N a stream for writing is unbuffered, so that every line of a
// settings file is a write of its own and a crash can come between any two of them.
FILE *OpenWatchedStream(FILE *file, const char *mode, size_t room) {
    auto *stream = new WatchedStream{file, room};
    cookie_io_functions_t functions = {ReadWatchedStream, WriteWatchedStream, SeekWatchedStream,
                                       CloseWatchedStream};
    FILE *watched = fopencookie(stream, mode, functions);
    if (watched == nullptr) {
        std::fclose(file);
        delete stream;
        return nullptr;
    }
    if (OpensForWriting(mode) && host::FailureListed("Crash")) {
        std::setvbuf(watched, nullptr, _IONBF, 0);
    }
    return watched;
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

// Makes a rename into the drawer, or a removal from it, durable. A file system that cannot sync a
// directory has nothing to wait for: the rename stands either way, so the outcome is only noted.
void SyncDrawer(const char *platformPath, int drawer) {
    NoteFileCall("fsync " + DrawerOf(platformPath), fsync(drawer) == 0);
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
    return mode[0] == 'r' && !OpensForWriting(mode) ? OpenForReading(path, mode)
                                                    : __real_fopen(path, mode);
}

// The stream of a volume file, looked up anew when a link came in its name's place meanwhile.
FILE *OpenOnVolume(const char *path, const char *mode) {
    FILE *file = nullptr;
    for (int tries = 0; tries < LinkSwapTries && file == nullptr; ++tries) {
        std::optional<VolumePlace> place = host::FindVolumePlace(path, LastLink::Follow);
        file = place ? host::OpenVolumeFile(*place, mode) : nullptr;
        if (file == nullptr && errno != ELOOP) {
            break;
        }
    }
    return file;
}

} // namespace

namespace host {

void StartFileCallRecord() {
    std::lock_guard<std::mutex> guard(FileCallsLock());
    FileCallRecord().emplace();
}

std::vector<std::string> FileCalls() {
    std::lock_guard<std::mutex> guard(FileCallsLock());
    return FileCallRecord().value_or(std::vector<std::string>{});
}

} // namespace host

extern "C" FILE *__wrap_fopen(const char *path, const char *mode) {
    // Only the platform's volumes fail; the host's own files (pictures, dumps) are left alone.
    if (!OnVolume(path)) {
        return OpenHostFile(path, mode);
    }
    // The rename setting is checked on the first file call, not on the first rename only.
    host::RenameReplaces();
    CountFileOperation();
    FILE *file = OpenOnVolume(path, mode);
    int error = errno;
    NoteFileCall(std::string("fopen ") + path + " " + mode, file != nullptr);
    errno = error;
    if (file == nullptr) {
        return nullptr;
    }
    int descriptor = fileno(file);
    bool writing = OpensForWriting(mode);
    bool full = writing && host::FailureListed("DiskFull");
    if (full || host::FailureListed("Crash")) {
        file = OpenWatchedStream(file, mode,
                                 full ? DiskFullAfter : std::numeric_limits<size_t>::max());
    }
    if (file != nullptr && writing) {
        std::lock_guard<std::mutex> guard(FileCallsLock());
        WrittenFiles()[file] = {descriptor, path};
    }
    return file;
}

extern "C" int __wrap_fclose(FILE *file) {
    std::optional<WrittenFile> written;
    {
        std::lock_guard<std::mutex> guard(FileCallsLock());
        auto found = WrittenFiles().find(file);
        if (found != WrittenFiles().end()) {
            written = found->second;
            WrittenFiles().erase(found);
        }
    }
    if (!written) {
        return __real_fclose(file);
    }
    // What the stream still buffers goes to the file first, then the file to the disk.
    int error = 0;
    if (std::fflush(file) != 0) {
        error = errno;
    } else {
        bool synced = SyncDescriptor(written->descriptor) == 0;
        if (!synced) {
            error = errno;
        }
        NoteFileCall("fsync " + written->path, synced);
    }
    int closed = __real_fclose(file);
    if (closed != 0 && error == 0) {
        error = errno;
    }
    NoteFileCall("fclose " + written->path, error == 0);
    errno = error;
    return error == 0 ? 0 : EOF;
}

extern "C" int __wrap_remove(const char *path) {
    if (!OnVolume(path)) {
        return __real_remove(path);
    }
    CountFileOperation();
    std::optional<VolumePlace> place = host::FindVolumePlace(path, LastLink::Keep);
    int result = place ? host::RemoveVolumeFile(*place) : -1;
    int error = errno;
    NoteFileCall(std::string("remove ") + path, result == 0);
    if (result == 0) {
        SyncDrawer(path, place->drawer.get());
    }
    errno = error;
    return result;
}

// A rename on a volume on either side keeps the volume's rules; a host path there is taken as
// it stands.
extern "C" int __wrap_rename(const char *from, const char *to) {
    if (!OnVolume(from) && !OnVolume(to)) {
        return __real_rename(from, to);
    }
    CountFileOperation();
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
    NoteFileCall(std::string("rename ") + from + " " + to, result == 0);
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
