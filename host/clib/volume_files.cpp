// The platform's rules for the files of a volume, under the host's C library (clib.cpp): what
// is neither file nor drawer is refused on open, a file open is in use, and rename never
// replaces a name unless AMIGA_HOST_RENAME asks for POSIX's.
//
// A file in use is one a stream holds with an open file description lock: shared for reading,
// sole for writing, so that it holds between programs and a test looks without taking one. Every
// call that takes a name away (a removal, a rename) also holds the drawer with flock, solely,
// while it looks and acts: so a removal that has found a file not in use removes that very file.
#include "host/clib/volume_files.h"

#include "host/core/environment.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

bool WritesTo(const char *mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

namespace {

// How often an open starts over when the file it opened was taken away before it held it.
constexpr int OpenTries = 8;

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

// The platform's protection, which holds for every program, whoever runs it: the owner's read
// bit for reading, the write bit for writing.
bool Permits(mode_t mode, int flags) {
    const int access = flags & O_ACCMODE;
    return (access == O_WRONLY || (mode & S_IRUSR) != 0) &&
           (access == O_RDONLY || (mode & S_IWUSR) != 0);
}

// Holds the open file fd for a stream: shared for reading, solely for writing (fd must be open
// so); EBUSY when another holds it so that the two cannot share it.
bool HoldFile(int fd, bool writing) {
    struct flock lock = {};
    lock.l_type = writing ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    errno = errno == EAGAIN || errno == EACCES ? EBUSY : errno;
    return false;
}

// Whether a stream of any program holds the file open on fd, looked at without holding it.
bool FileInUse(int fd) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// Holds a file just opened in the drawer. A removal holds the file solely for a moment while it
// looks whether another holds it, and the drawer while it does: the open waits for the drawer,
// then takes the file as the removal left it, gone or not.
bool HoldAtOpen(int drawer, int fd, bool writing) {
    if (HoldFile(fd, writing)) {
        return true;
    }
    if (errno != EBUSY) {
        return false;
    }
    if (flock(drawer, LOCK_SH) != 0) {
        errno = EBUSY;
        return false;
    }
    bool held = HoldFile(fd, writing);
    int error = errno;
    flock(drawer, LOCK_UN);
    errno = error;
    return held;
}

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates the file of an "x" open already held for writing, as the platform makes a new file:
// it is made without a name, held, and then linked under the name, which fails with EEXIST
// when the name is taken. A descriptor, or -1 with errno set; errno 0 when the file system
// makes no file without a name, for the plain open then.
int CreateHeld(const VolumePlace &place, int flags) {
    int fd = openat(place.drawer.get(), ".",
                    O_TMPFILE | (flags & (O_ACCMODE | O_CLOEXEC)) | O_NONBLOCK, 0666);
    if (fd < 0) {
        errno = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
        return -1;
    }
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!HoldFile(fd, true) || linkat(AT_FDCWD, self.c_str(), place.drawer.get(),
                                      place.name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        int error = errno;
        close(fd);
        errno = error == ENOENT && access("/proc/self/fd", F_OK) != 0 ? 0 : error;
        return -1;
    }
    return fd;
}

// Opens and holds the file under the place's name for wanted (fopen's flags without O_TRUNC).
// A file taken away between the open and the hold is no longer the file of that name: the open
// starts over. A file opened for writing must still be the one under its name once held, or its
// writes would go to a file moved aside meanwhile. A descriptor, or -1 with errno set.
int OpenHeld(const VolumePlace &place, int wanted, bool writing) {
    for (int tries = 0; tries < OpenTries; ++tries) {
        int fd =
            openat(place.drawer.get(), place.name.c_str(), wanted | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd < 0) {
            return -1;
        }
        struct stat status;
        struct stat named;
        int error = 0;
        if (!HoldAtOpen(place.drawer.get(), fd, writing) || fstat(fd, &status) != 0) {
            error = errno;
        } else if (WrongTypeError(status.st_mode) != 0) {
            error = WrongTypeError(status.st_mode);
        } else if (!Permits(status.st_mode, wanted)) {
            error = EACCES;
        } else if (status.st_nlink > 0 &&
                   (!writing || (fstatat(place.drawer.get(), place.name.c_str(), &named,
                                         AT_SYMLINK_NOFOLLOW) == 0 &&
                                 SameFile(status, named)))) {
            return fd;
        } else {
            error = -1; // taken away: once more
        }
        close(fd);
        if (error != -1) {
            errno = error;
            return -1;
        }
    }
    errno = EBUSY;
    return -1;
}

// Holds a drawer solely against every other removal and rename in it, until released.
class DrawerHold {
public:
    explicit DrawerHold(int drawer)
        : drawer_(drawer >= 0 && flock(drawer, LOCK_EX) == 0 ? drawer : -1) {}
    ~DrawerHold() {
        if (drawer_ >= 0) {
            flock(drawer_, LOCK_UN);
        }
    }
    DrawerHold(const DrawerHold &) = delete;
    DrawerHold &operator=(const DrawerHold &) = delete;

private:
    int drawer_;
};

// The file at a place, opened to look whether it is in use: for writing, so that the look can
// hold it solely, else, for a file the remover may only read, for reading, to look without a
// hold. A file the remover may neither read nor write cannot be looked at: no stream of the
// host's holds it but one opened before its protection changed. -1 with errno set.
int OpenToLook(const VolumePlace &place, bool *writable) {
    int fd = -1;
    for (int access : {O_WRONLY, O_RDONLY}) {
        *writable = access == O_WRONLY;
        fd = openat(place.drawer.get(), place.name.c_str(),
                    access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // A program running from the file refuses it for writing (ETXTBSY).
        if (fd >= 0 || (errno != EACCES && errno != ETXTBSY)) {
            break;
        }
    }
    return fd;
}

} // namespace

// What is not a file is refused before it is opened, so that a FIFO or a device cannot hold the
// program, and once more on the descriptor, in case it was swapped in between: the descriptor
// opens without waiting (O_NONBLOCK, which means nothing to the regular file it must then be).
int OpenVolumeFile(const VolumePlace &place, const char *mode) {
    if (place.found && WrongTypeError(place.found->st_mode) != 0) {
        errno = WrongTypeError(place.found->st_mode);
        return -1;
    }
    if (place.name.empty()) {
        errno = EISDIR;
        return -1;
    }
    const int wanted = OpenFlags(mode);
    const bool writing = WritesTo(mode);
    int fd = -1;
    if ((wanted & O_EXCL) != 0) {
        if (place.found) {
            errno = EEXIST;
            return -1;
        }
        fd = CreateHeld(place, wanted);
        if (fd < 0 && errno != 0) {
            return -1;
        }
    }
    if (fd < 0) {
        fd = OpenHeld(place, wanted & ~O_TRUNC, writing);
    }
    if (fd < 0) {
        return -1;
    }
    if ((wanted & O_TRUNC) != 0 && ftruncate(fd, 0) != 0) {
        int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int RemoveVolumeFile(const VolumePlace &place) {
    if (place.name.empty()) {
        errno = EBUSY; // the volume itself, or a drawer named by no name in another
        return -1;
    }
    if (!place.found) {
        errno = ENOENT;
        return -1;
    }
    const int drawer = place.drawer.get();
    DrawerHold hold(drawer);
    struct stat named;
    if (fstatat(drawer, place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return -1;
    }
    if (S_ISDIR(named.st_mode)) {
        return unlinkat(drawer, place.name.c_str(), AT_REMOVEDIR);
    }
    if (S_ISREG(named.st_mode)) {
        bool writable = false;
        int fd = OpenToLook(place, &writable);
        if (fd < 0 && errno != EACCES && errno != ETXTBSY) {
            return -1;
        }
        // Held solely, the file is the remover's until it is gone; a file it may only read is
        // held by none of the host's writers, and a reader that comes meanwhile reads it whole.
        struct stat status;
        int error = 0;
        if (fd >= 0 && (writable ? !HoldFile(fd, true) : FileInUse(fd))) {
            error = EBUSY;
        } else if (fd >= 0 && (fstat(fd, &status) != 0 || !SameFile(status, named))) {
            error = EBUSY; // another program's file came under the name: not looked at
        }
        if (error == 0 && unlinkat(drawer, place.name.c_str(), 0) != 0) {
            error = errno;
        }
        if (fd >= 0) {
            close(fd);
        }
        errno = error;
        return error == 0 ? 0 : -1;
    }
    // A link goes itself, not what it leads to; a FIFO, a device or a socket is never in use.
    return unlinkat(drawer, place.name.c_str(), 0);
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

// Both drawers are held for the rename, the one of the lower inode first, so that two renames
// between the same drawers never wait on each other; one drawer is held once. A file system
// without RENAME_NOREPLACE gets a look first, which another program renaming at once can slip
// past.
int RenameVolumeFile(NameAt from, NameAt to, bool replace) {
    struct stat fromDrawer = {};
    struct stat toDrawer = {};
    bool same = from.drawer == to.drawer;
    if (!same && from.drawer >= 0 && to.drawer >= 0 && fstat(from.drawer, &fromDrawer) == 0 &&
        fstat(to.drawer, &toDrawer) == 0) {
        same = SameFile(fromDrawer, toDrawer);
    }
    const bool fromFirst =
        same || fromDrawer.st_dev < toDrawer.st_dev ||
        (fromDrawer.st_dev == toDrawer.st_dev && fromDrawer.st_ino < toDrawer.st_ino);
    DrawerHold first(fromFirst ? from.drawer : to.drawer);
    DrawerHold second(same ? -1 : fromFirst ? to.drawer : from.drawer);
    if (replace) {
        return renameat(from.drawer, from.name, to.drawer, to.name);
    }
    if (renameat2(from.drawer, from.name, to.drawer, to.name, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return -1;
    }
    struct stat status;
    if (fstatat(to.drawer, to.name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return renameat(from.drawer, from.name, to.drawer, to.name);
}

} // namespace host
