// The host's C library: fopen, fflush, fclose, remove, rename, stat, chmod, opendir and readdir of
// the whole program are linked to these (-Wl,--wrap), so a platform path such as
// "ENV:Brindmark/BrindmarkSetup.prefs" reaches the file it stands for under the host root. Paths
// without a colon pass unchanged.
//
// On a volume the calls keep the platform's rules: a volume holds files and drawers only, so
// fopen refuses anything else there as an object of the wrong type; and rename never replaces
// an existing name, as the platform's Rename refuses to, unless AMIGA_HOST_RENAME=posix asks for
// the replacing rename of POSIX.
//
// What was written to a volume is on the disk once the call returns, as the platform's own file
// systems have it: a file opened for writing is flushed with fsync when the program flushes it and
// before it is closed, and the drawer after a rename or a removal, the way GLib's and git's safe
// saves do. A failed fsync fails the fflush or the fclose.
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
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdio_ext.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" FILE *__real_fopen(const char *path, const char *mode);
extern "C" int __real_fclose(FILE *file);
extern "C" int __real_remove(const char *path);
extern "C" int __real_rename(const char *from, const char *to);
extern "C" int __real_stat(const char *path, struct stat *status);
extern "C" int __real_chmod(const char *path, mode_t mode);
extern "C" int __real_fflush(FILE *file);
extern "C" DIR *__real_opendir(const char *path);
extern "C" struct dirent *__real_readdir(DIR *listing);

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
    off_t synced = -1; // where the stream stood when fflush last put the file on the disk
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
    __real_fflush(stream->file);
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

// The host path of a platform path, or nothing (errno ENOENT) when it names no place on the host.
std::optional<std::string> HostPathOf(const char *path) {
    if (std::strchr(path, ':') == nullptr) {
        return std::string(path);
    }
    std::optional<std::filesystem::path> resolved = host::ResolvePath(path);
    if (!resolved) {
        errno = ENOENT;
        return std::nullopt;
    }
    return resolved->string();
}

bool OnVolume(const char *path) {
    return std::strchr(path, ':') != nullptr;
}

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
void SyncDrawer(const char *platformPath, const std::string &hostPath) {
    std::string drawer = std::filesystem::path(hostPath).parent_path().string();
    int descriptor = open(drawer.empty() ? "." : drawer.c_str(), O_RDONLY | O_DIRECTORY);
    bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    if (descriptor >= 0) {
        close(descriptor);
    }
    NoteFileCall("fsync " + DrawerOf(platformPath), synced);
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
    bool onVolume = OnVolume(path);
    if (onVolume) {
        // The rename setting is checked on the first file call, not on the first rename only.
        host::RenameReplaces();
        CountFileOperation();
    }
    std::optional<std::string> hostPath = HostPathOf(path);
    FILE *file = nullptr;
    if (hostPath && onVolume) {
        file = host::OpenVolumeFile(*hostPath, mode);
    } else if (hostPath) {
        file = mode[0] == 'r' && !OpensForWriting(mode) ? OpenForReading(hostPath->c_str(), mode)
                                                        : __real_fopen(hostPath->c_str(), mode);
    }
    if (!onVolume) {
        return file;
    }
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
        WrittenFiles()[file] = {descriptor, path, -1};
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
    // What the stream still buffers goes to the file first, then the file to the disk, unless
    // nothing was written since fflush put it there.
    int error = 0;
    bool unchanged =
        __fpending(file) == 0 && written->synced >= 0 && ftello(file) == written->synced;
    if (__real_fflush(file) != 0) {
        error = errno;
    } else if (!unchanged) {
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

// A stream written on a volume is on the disk once fflush returns, as after fclose: the program
// can make a file durable while it still holds it.
extern "C" int __wrap_fflush(FILE *file) {
    std::optional<WrittenFile> written;
    if (file != nullptr) {
        std::lock_guard<std::mutex> guard(FileCallsLock());
        auto found = WrittenFiles().find(file);
        if (found != WrittenFiles().end()) {
            written = found->second;
        }
    }
    int flushed = __real_fflush(file);
    if (flushed != 0 || !written) {
        return flushed;
    }
    bool synced = SyncDescriptor(written->descriptor) == 0;
    int error = errno;
    NoteFileCall("fsync " + written->path, synced);
    if (synced) {
        std::lock_guard<std::mutex> guard(FileCallsLock());
        auto found = WrittenFiles().find(file);
        if (found != WrittenFiles().end()) {
            found->second.synced = ftello(file);
        }
    }
    errno = error;
    return synced ? 0 : EOF;
}

extern "C" int __wrap_remove(const char *path) {
    bool onVolume = OnVolume(path);
    if (onVolume) {
        CountFileOperation();
    }
    std::optional<std::string> hostPath = HostPathOf(path);
    int result = !hostPath  ? -1
                 : onVolume ? host::RemoveVolumeFile(*hostPath)
                            : __real_remove(hostPath->c_str());
    if (onVolume) {
        int error = errno;
        NoteFileCall(std::string("remove ") + path, result == 0);
        if (result == 0) {
            SyncDrawer(path, *hostPath);
        }
        errno = error;
    }
    return result;
}

extern "C" int __wrap_rename(const char *from, const char *to) {
    bool onVolume = OnVolume(from) || OnVolume(to);
    if (onVolume) {
        CountFileOperation();
    }
    std::optional<std::string> hostFrom = HostPathOf(from);
    std::optional<std::string> hostTo = HostPathOf(to);
    int result = -1;
    if (!hostFrom || !hostTo) {
        result = -1;
    } else if (onVolume && host::FailureListed("Rename") && host::ShouldFail("Rename")) {
        errno = EEXIST;
    } else if (onVolume && !host::RenameReplaces()) {
        result = host::RenameWithoutReplacing(hostFrom->c_str(), hostTo->c_str());
    } else {
        result = __real_rename(hostFrom->c_str(), hostTo->c_str());
    }
    if (!onVolume) {
        return result;
    }
    int error = errno;
    NoteFileCall(std::string("rename ") + from + " " + to, result == 0);
    if (result == 0 && OnVolume(to)) {
        SyncDrawer(to, *hostTo);
    }
    errno = error;
    return result;
}

extern "C" int __wrap_stat(const char *path, struct stat *status) {
    std::optional<std::string> hostPath = HostPathOf(path);
    return hostPath ? __real_stat(hostPath->c_str(), status) : -1;
}

extern "C" DIR *__wrap_opendir(const char *path) {
    std::optional<std::string> hostPath = HostPathOf(path);
    return hostPath ? __real_opendir(hostPath->c_str()) : nullptr;
}

// A 32-bit C library gives up on an entry whose number or place in the drawer does not fit its
// struct dirent (EOVERFLOW), as on a large disk; the platform's readdir never does, and the
// program wants the names only. The entry is kept per listing until its next readdir.
extern "C" struct dirent *__wrap_readdir(DIR *listing) {
    if constexpr (sizeof(struct dirent) == sizeof(struct dirent64)) {
        return __real_readdir(listing);
    }
    struct dirent64 *wide = readdir64(listing);
    if (wide == nullptr) {
        return nullptr;
    }
    static std::map<DIR *, struct dirent> entries;
    struct dirent &entry = entries[listing];
    entry = {};
    entry.d_ino = static_cast<ino_t>(wide->d_ino);
    entry.d_off = static_cast<off_t>(wide->d_off);
    entry.d_type = wide->d_type;
    std::snprintf(entry.d_name, sizeof entry.d_name, "%s", wide->d_name);
    entry.d_reclen = sizeof entry;
    return &entry;
}

extern "C" int __wrap_chmod(const char *path, mode_t mode) {
    std::optional<std::string> hostPath = HostPathOf(path);
    return hostPath ? __real_chmod(hostPath->c_str(), mode) : -1;
}
