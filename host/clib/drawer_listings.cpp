// The listings of drawers: opendir, readdir and closedir of the whole program are linked to these
// (-Wl,--wrap), so that a volume path lists the drawer it stands for under the host root, every
// name in the program's spelling (host/core/names.h). Paths without a colon pass unchanged.
#include "host/core/names.h"
#include "host/core/paths.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" DIR *__real_opendir(const char *path);
extern "C" struct dirent *__real_readdir(DIR *directory);
extern "C" int __real_closedir(DIR *directory);

namespace {

std::mutex &ListingsLock() {
    static std::mutex lock;
    return lock;
}

// The drawers listed on a volume, each with the entry readdir gave last, in the program's
// spelling; and on a 32-bit host the other listings' last entries.
std::map<DIR *, struct dirent> &VolumeDrawers() {
    static std::map<DIR *, struct dirent> drawers;
    return drawers;
}

std::map<DIR *, struct dirent> &HostDrawerEntries() {
    static std::map<DIR *, struct dirent> entries;
    return entries;
}

} // namespace

// opendir of a volume path lists the drawer it names: ENOENT when there is none, ENOTDIR for a
// file.
extern "C" DIR *__wrap_opendir(const char *path) {
    if (!host::IsVolumePath(path)) {
        return __real_opendir(path);
    }
    std::optional<host::VolumePlace> place = host::FindVolumePlace(path, host::LastLink::Follow);
    if (!place) {
        return nullptr;
    }
    if (!place->found || !S_ISDIR(place->found->st_mode)) {
        errno = place->found ? ENOTDIR : ENOENT;
        return nullptr;
    }
    int descriptor = openat(place->drawer.get(), place->name.empty() ? "." : place->name.c_str(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *directory = descriptor >= 0 ? fdopendir(descriptor) : nullptr;
    if (directory == nullptr) {
        int error = errno;
        if (descriptor >= 0) {
            close(descriptor);
        }
        errno = error;
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(ListingsLock());
    VolumeDrawers()[directory] = {};
    return directory;
}

// Every entry of a volume's drawer in the program's spelling, links as they are; one whose
// spelling would not fit an entry's name is left out, since no name the program gives could be
// its. Entries are read wide: a 32-bit C library gives up on one whose number or place in the
// drawer does not fit its struct dirent (EOVERFLOW), as on a large disk, and the platform's
// readdir never does; the program wants the names. The entry stays until the listing's next
// readdir.
extern "C" struct dirent *__wrap_readdir(DIR *directory) {
    struct dirent *shown = nullptr;
    bool onVolume = false;
    {
        std::lock_guard<std::mutex> guard(ListingsLock());
        auto found = VolumeDrawers().find(directory);
        onVolume = found != VolumeDrawers().end();
        shown = onVolume ? &found->second : nullptr;
        if (!onVolume) {
            if constexpr (sizeof(struct dirent) == sizeof(struct dirent64)) {
                return __real_readdir(directory);
            }
            shown = &HostDrawerEntries()[directory];
        }
    }
    while (const struct dirent64 *entry = readdir64(directory)) {
        std::string name = onVolume ? host::PlatformName(entry->d_name) : entry->d_name;
        if (name.size() >= sizeof shown->d_name) {
            continue;
        }
        shown->d_ino = static_cast<ino_t>(entry->d_ino);
        shown->d_off = static_cast<off_t>(entry->d_off);
        shown->d_reclen = sizeof *shown;
        shown->d_type = entry->d_type;
        std::memcpy(shown->d_name, name.c_str(), name.size() + 1);
        return shown;
    }
    return nullptr;
}

extern "C" int __wrap_closedir(DIR *directory) {
    {
        std::lock_guard<std::mutex> guard(ListingsLock());
        VolumeDrawers().erase(directory);
        HostDrawerEntries().erase(directory);
    }
    return __real_closedir(directory);
}
