// The platform's rules for the files of a volume, under the host's C library (clib.cpp): what
// is neither file nor drawer is refused on open, a file open is in use, and rename never
// replaces a name unless AMIGA_HOST_RENAME asks for POSIX's.
#include "host/clib/volume_files.h"

#include "host/core/environment.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int __real_remove(const char *path);
extern "C" int __real_rename(const char *from, const char *to);
extern "C" int __real_stat(const char *path, struct stat *status);

namespace host {
namespace {

bool WritesTo(const char *mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

// The open flags of an fopen mode: "r", "w" or "a", then any of "+", "b", "x" and "e".
int OpenFlags(const char *mode) {
    bool update = std::strchr(mode, '+') != nullptr;
    int flags = update ? O_RDWR : O_RDONLY;
    if (mode[0] == 'w') {
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    } else if (mode[0] == 'a') {
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    }
    if (std::strchr(mode, 'x') != nullptr) {
        flags |= O_EXCL;
    }
    if (std::strchr(mode, 'e') != nullptr) {
        flags |= O_CLOEXEC;
    }
    return flags;
}

// 0, or the errno of the platform's refusal of an object that is neither file nor drawer, as a
// file: EISDIR for a drawer, ENXIO for a FIFO, a device or a socket.
int WrongTypeError(mode_t mode) {
    return S_ISREG(mode) ? 0 : S_ISDIR(mode) ? EISDIR : ENXIO;
}

// The lock of a file open on a volume: shared for reading, sole for writing. Open file
// description locks, so that they hold between processes and a test looks without taking one.
bool LockOpenFile(int fd, bool writing) {
    struct flock lock = {};
    lock.l_type = writing ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether a stream of any process holds the file open.
bool FileInUse(int fd) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Creates the file of an "x" open already locked for writing, as the platform makes a new file:
// it is made without a name, locked, and then linked under the name, which fails with EEXIST when
// the name is taken. A descriptor, or -1 with errno set; errno 0 when the file system makes no
// file without a name, for the plain open then.
int CreateLocked(const std::string &path, int flags) {
    std::string drawer = std::filesystem::path(path).parent_path().string();
    int fd = open(drawer.empty() ? "." : drawer.c_str(),
                  O_TMPFILE | (flags & (O_ACCMODE | O_CLOEXEC)) | O_NONBLOCK, 0666);
    if (fd < 0) {
        errno = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
        return -1;
    }
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!LockOpenFile(fd, true) ||
        linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        int error = errno;
        close(fd);
        errno = error == ENOENT && access("/proc/self/fd", F_OK) != 0 ? 0 : error;
        return -1;
    }
    return fd;
}

} // namespace

// What is not a file is refused before it is opened, so that a FIFO or a device cannot hold the
// program, and once more on the descriptor, in case it was swapped in between; the descriptor
// opens without waiting and waits as usual afterwards.
FILE *OpenVolumeFile(const std::string &path, const char *mode) {
    struct stat status;
    if (__real_stat(path.c_str(), &status) == 0 && WrongTypeError(status.st_mode) != 0) {
        errno = WrongTypeError(status.st_mode);
        return nullptr;
    }
    int wanted = OpenFlags(mode);
    int fd = (wanted & O_EXCL) != 0 ? CreateLocked(path, wanted) : -1;
    if (fd < 0 && (errno == 0 || (wanted & O_EXCL) == 0)) {
        fd = open(path.c_str(), (wanted & ~O_TRUNC) | O_NONBLOCK, 0666);
    }
    if (fd < 0) {
        return nullptr;
    }
    int error = 0;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &status) != 0 || flags < 0) {
        error = errno;
    } else if (WrongTypeError(status.st_mode) != 0) {
        error = WrongTypeError(status.st_mode);
    } else if (!WritesTo(mode) && (status.st_mode & S_IRUSR) == 0) {
        // The platform's read protection holds for every program, whoever runs it.
        error = EACCES;
    } else if (!LockOpenFile(fd, WritesTo(mode))) {
        error = errno == EAGAIN || errno == EACCES ? EBUSY : errno;
    } else if (((wanted & O_TRUNC) != 0 && ftruncate(fd, 0) != 0) ||
               fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    FILE *file = error == 0 ? fdopen(fd, mode) : nullptr;
    if (file == nullptr) {
        error = error != 0 ? error : errno;
        close(fd);
        errno = error;
    }
    return file;
}

int RemoveVolumeFile(const std::string &path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && FileInUse(fd)) {
        close(fd);
        errno = EBUSY;
        return -1;
    }
    int result = __real_remove(path.c_str());
    if (fd >= 0) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return result;
}

bool RenameReplaces() {
    const char *setting = host::Setting("AMIGA_HOST_RENAME");
    if (setting == nullptr || std::strcmp(setting, "platform") == 0) {
        return false;
    }
    if (std::strcmp(setting, "posix") != 0) {
        host::RefuseSetting("AMIGA_HOST_RENAME", setting, "no such rename",
                            "platform (never replaces a name) or posix (replaces a file)");
    }
    return true;
}

// A file system without RENAME_NOREPLACE gets a look first, which two programs renaming at once
// can slip past.
int RenameWithoutReplacing(const char *from, const char *to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return -1;
    }
    struct stat status;
    if (lstat(to, &status) == 0) {
        errno = EEXIST;
        return -1;
    }
    return __real_rename(from, to);
}

} // namespace host
