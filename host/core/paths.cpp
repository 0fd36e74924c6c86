// Maps the platform's volume paths onto the host root. The host's C library (clib.cpp), the dos
// Lock, the first start's installation and the file requester find their places here.
#include "host/core/paths.h"

#include "host/core/environment.h"
#include "host/core/names.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace host {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows on one path.
constexpr int MaxLinks = 40;

std::string EnvironmentValue(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A root named by AMIGA_HOST_ROOT that is something else than a folder is a mistake; one not
// made yet has no volumes. Asked only when a volume cannot be opened.
void RefuseRootThatIsNoFolder(const fs::path &root) {
    struct stat status;
    const char *setting = Setting("AMIGA_HOST_ROOT");
    if (setting != nullptr && stat(root.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        RefuseSetting("AMIGA_HOST_ROOT", setting, "not a folder",
                      "the folder whose subfolders are the volumes");
    }
}

// A name one entry of a drawer can have: "." and ".." are ordinary names on the platform, but on
// the host they would lead out of the drawer, and so would a "/" that an escape makes.
bool IsEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The volume of a path and the names below it, in the disk's spelling. Each "/" ends a name; an
// empty one stands for the parent drawer. What follows the last "/" is the final name, and
// nothing there names the drawer itself ("ENV:a/"). Nothing for a path that would leave its
// volume so.
struct VolumePathParts {
    std::string volume;
    std::deque<std::string> names;
};

std::optional<VolumePathParts> SplitVolumePath(std::string_view path) {
    const size_t colon = path.find(':');
    VolumePathParts parts{DiskName(path.substr(0, colon)), {}};
    if (!IsEntryName(parts.volume)) {
        return std::nullopt;
    }
    std::string_view rest = path.substr(colon + 1);
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (name.empty() && !last) {
            if (parts.names.empty()) {
                return std::nullopt;
            }
            parts.names.pop_back();
        } else if (!name.empty()) {
            std::string disk = DiskName(name);
            if (!IsEntryName(disk)) {
                return std::nullopt;
            }
            parts.names.push_back(std::move(disk));
        }
        if (last) {
            return parts;
        }
        rest.remove_prefix(slash + 1);
    }
}

// Whether a drawer's descriptor has been read to its end before, and must be rewound.
enum class Read { Never, Before };

// The entry of the drawer open on fd that the platform takes for name, spelled otherwise (in
// another letter case, say); of several, the first in byte order. Nothing when there is none,
// or when the drawer cannot be read (open for searching only).
std::optional<std::string> FindSpelling(int drawer, const std::string &name, Read read) {
    if (read == Read::Before && lseek(drawer, 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    const std::string key = NameKey(name);
    std::optional<std::string> found;
    alignas(struct dirent64) char buffer[8192];
    for (ssize_t got; (got = getdents64(drawer, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
            at += entry->d_reclen;
            const std::string_view entryName = entry->d_name;
            if (IsEntryName(entryName) && (!found || entryName < *found) &&
                NameKey(entryName) == key) {
                found = std::string(entryName);
            }
        }
    }
    return found;
}

// The drawer name in the drawer open at at, open for reading (for searching only where it may not
// be read), without following a link: -1 with ELOOP or ENOTDIR for a link or a file there.
Descriptor OpenDrawerIn(int at, const std::string &name) {
    int fd = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return Descriptor(fd);
}

// The drawer at a host path, a volume's or one in it, in one call where the kernel can refuse
// every link on the way: nothing where it cannot, or where the path has a link or a name spelled
// otherwise, which the walk then takes one drawer at a time.
Descriptor OpenWithoutLinks(const std::string &drawer) {
    static std::atomic<bool> unknown{false};
    if (unknown) {
        return Descriptor();
    }
    struct open_how how = {};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, AT_FDCWD, drawer.c_str(), &how, sizeof how);
    // An older kernel, an emulator or a sandbox that does not know the call.
    if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG)) {
        unknown = true;
    }
    return Descriptor(static_cast<int>(fd));
}

// The volume's folder, open for reading, and its name in the root: the root's entries are the
// user's, so a volume may be a link to a folder elsewhere.
Descriptor OpenVolume(const fs::path &root, const std::string &volume, std::string *spelled) {
    *spelled = volume;
    Descriptor folder(
        open((root.native() + "/" + volume).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder && errno == ENOENT) {
        Descriptor top(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (std::optional<std::string> found =
                top ? FindSpelling(top.get(), volume, Read::Never) : std::nullopt) {
            *spelled = *found;
            folder =
                Descriptor(openat(top.get(), found->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
    }
    if (!folder && errno == ENOTDIR) {
        RefuseRootThatIsNoFolder(root);
    }
    return folder;
}

std::optional<std::string> ReadLink(int at, const std::string &name) {
    char target[PATH_MAX];
    const ssize_t length = readlinkat(at, name.c_str(), target, sizeof target);
    if (length < 0 || static_cast<size_t>(length) == sizeof target) {
        return std::nullopt;
    }
    return std::string(target, static_cast<size_t>(length));
}

// What stands under name in the drawer at at: the entry of that name, else one the platform
// takes for it, else nothing (then the name as given, for a file to be made).
std::optional<VolumeName> LookUp(int at, const std::string &name, Read read) {
    struct stat status;
    if (fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        return VolumeName{name, status};
    }
    if (errno != ENOENT) {
        return std::nullopt;
    }
    if (std::optional<std::string> spelled = FindSpelling(at, name, read)) {
        if (fstatat(at, spelled->c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            return VolumeName{*spelled, status};
        }
        if (errno != ENOENT) {
            return std::nullopt;
        }
    }
    return VolumeName{name, std::nullopt};
}

bool IsLink(const std::optional<struct stat> &status) {
    return status && S_ISLNK(status->st_mode);
}

// The walk of a path down a volume, one drawer at a time, the drawers entered held open.
class VolumeWalk {
public:
    VolumeWalk(Descriptor volume, const fs::path &root, const std::string &volumeName)
        : root_(root), volumeName_(volumeName) {
        drawers_.push_back(std::move(volume));
    }

    std::optional<VolumePlace> Run(std::deque<std::string> names, LastLink lastLink);

private:
    bool Expand(const std::string &target, std::deque<std::string> &names);
    std::optional<std::string> BelowVolume(const std::string &target) const;

    // Whether the walk read the drawer open on at before; from now on it has.
    Read ReadBefore(int at) {
        if (std::find(read_.begin(), read_.end(), at) != read_.end()) {
            return Read::Before;
        }
        read_.push_back(at);
        return Read::Never;
    }

    std::vector<Descriptor> drawers_; // the volume's folder first
    const fs::path &root_;
    const std::string &volumeName_; // the volume's folder as the root names it
    std::vector<int> read_;         // the drawers whose entries the walk has read
};

std::optional<VolumePlace> VolumeWalk::Run(std::deque<std::string> names, LastLink lastLink) {
    int links = 0;
    // Under LastLink::Keep, the link at the end, while the walk follows it to see that it stays:
    // one that leads nowhere inside the volume, through a drawer not there too, is kept all the
    // same.
    std::optional<VolumePlace> kept;
    auto fail = [&kept](int error) -> std::optional<VolumePlace> {
        if (kept && error != ELOOP) {
            return std::move(kept);
        }
        errno = error;
        return std::nullopt;
    };
    // A path that leads out of the volume names nothing, the link at its end neither.
    auto leave = []() -> std::optional<VolumePlace> {
        errno = ENOENT;
        return std::nullopt;
    };
    while (!names.empty()) {
        std::string name = std::move(names.front());
        names.pop_front();
        if (name == ".") {
            continue;
        }
        if (name == "..") {
            if (drawers_.size() == 1) {
                return leave();
            }
            drawers_.pop_back();
            continue;
        }
        const int at = drawers_.back().get();
        std::optional<std::string> target;
        if (!names.empty()) {
            Descriptor next = OpenDrawerIn(at, name);
            if (!next && errno == ENOENT) {
                std::optional<std::string> spelled = FindSpelling(at, name, ReadBefore(at));
                if (!spelled) {
                    return fail(ENOENT);
                }
                name = *spelled;
                next = OpenDrawerIn(at, name);
            }
            if (next) {
                drawers_.push_back(std::move(next));
                continue;
            }
            if (errno != ELOOP && errno != ENOTDIR) {
                return fail(errno);
            }
            target = ReadLink(at, name);
            if (!target) {
                return fail(ENOTDIR); // a file where a drawer should be
            }
        } else {
            std::optional<VolumeName> found = LookUp(at, name, ReadBefore(at));
            if (!found) {
                return fail(errno);
            }
            if (!IsLink(found->found)) {
                if (kept) {
                    return kept;
                }
                return VolumePlace{std::move(drawers_.back()), std::move(found->name),
                                   found->found};
            }
            target = ReadLink(at, found->name);
            if (!target) {
                return fail(ENOENT); // gone again
            }
            if (lastLink == LastLink::Keep && !kept) {
                Descriptor drawer(fcntl(at, F_DUPFD_CLOEXEC, 0));
                if (!drawer) {
                    return std::nullopt;
                }
                kept = VolumePlace{std::move(drawer), found->name, found->found};
            }
        }
        if (++links > MaxLinks) {
            return fail(ELOOP);
        }
        if (!Expand(*target, names)) {
            return leave();
        }
    }
    if (kept) {
        return kept;
    }
    // The names ran out at a drawer itself: none were given ("ENV:"), or a link led to one.
    struct stat status;
    if (fstat(drawers_.back().get(), &status) != 0) {
        return std::nullopt;
    }
    return VolumePlace{std::move(drawers_.back()), "", status};
}

// The part of an absolute link target below the volume's folder ("/Brindmark/x"), when the target
// lies in the volume once every link on the way to either is followed. Only the names matter:
// the walk goes down them from the folder it holds.
std::optional<std::string> VolumeWalk::BelowVolume(const std::string &target) const {
    std::error_code error;
    std::string volume = fs::canonical(root_ / volumeName_, error).string();
    if (volume == "/") {
        volume.clear(); // a volume that is the whole host
    }
    const std::string resolved = error ? "" : fs::weakly_canonical(target, error).string();
    if (error || resolved.compare(0, volume.size(), volume) != 0 ||
        (resolved.size() != volume.size() && resolved[volume.size()] != '/')) {
        return std::nullopt;
    }
    return resolved.substr(volume.size());
}

// Puts a link's target before the names still to walk; an absolute one from the volume's folder.
// False when it leads out of the volume.
bool VolumeWalk::Expand(const std::string &target, std::deque<std::string> &names) {
    if (target.empty()) {
        return false;
    }
    std::optional<std::string> below = target;
    if (target[0] == '/') {
        below = BelowVolume(target);
        if (!below) {
            return false;
        }
        drawers_.erase(drawers_.begin() + 1, drawers_.end());
    }
    std::string_view rest = *below;
    std::vector<std::string> parts;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        if (std::string_view part = rest.substr(0, slash); !part.empty()) {
            parts.emplace_back(part);
        }
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    names.insert(names.begin(), parts.begin(), parts.end());
    return true;
}

} // namespace

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

fs::path HostRoot() {
    if (const char *root = Setting("AMIGA_HOST_ROOT")) {
        return root;
    }
    if (std::string data = EnvironmentValue("XDG_DATA_HOME"); !data.empty()) {
        return fs::path(data) / "amiga-host";
    }
    std::string home = EnvironmentValue("HOME");
    if (home.empty()) {
        if (const passwd *user = getpwuid(getuid()); user != nullptr) {
            home = user->pw_dir;
        }
    }
    return fs::path(home) / ".local" / "share" / "amiga-host";
}

bool IsVolumePath(std::string_view path) {
    return path.find(':') != std::string_view::npos;
}

std::optional<VolumePlace> FindVolumePlace(std::string_view platformPath, LastLink lastLink) {
    std::optional<VolumePathParts> parts = SplitVolumePath(platformPath);
    if (!parts) {
        errno = ENOENT;
        return std::nullopt;
    }
    const fs::path root = HostRoot();
    std::deque<std::string> &names = parts->names;
    // Most paths name an entry in drawers that are no links, on a volume that is none, each
    // spelled as the disk spells it: the volume and the drawers open at once, and only the final
    // name is looked up. No name in them is "..", and the root is the user's.
    if (!names.empty()) {
        std::string drawers = root.native() + "/" + parts->volume;
        for (auto name = names.begin(); name + 1 != names.end(); ++name) {
            drawers += "/" + *name;
        }
        if (Descriptor drawer = OpenWithoutLinks(drawers)) {
            std::optional<VolumeName> found = LookUp(drawer.get(), names.back(), Read::Never);
            if (found && !IsLink(found->found)) {
                return VolumePlace{std::move(drawer), std::move(found->name), found->found};
            }
        }
    }
    std::string volumeName;
    Descriptor volume = OpenVolume(root, parts->volume, &volumeName);
    if (!volume) {
        errno = ENOENT;
        return std::nullopt;
    }
    VolumeWalk walk(std::move(volume), root, volumeName);
    return walk.Run(std::move(names), lastLink);
}

std::optional<VolumeName> LookUpName(int drawer, std::string_view platformName) {
    std::string name = DiskName(platformName);
    if (!IsEntryName(name)) {
        errno = ENOENT;
        return std::nullopt;
    }
    return LookUp(drawer, name, Read::Before);
}

fs::path HostPathOf(const VolumePlace &place) {
    std::error_code error;
    fs::path drawer =
        fs::read_symlink("/proc/self/fd/" + std::to_string(place.drawer.get()), error);
    return place.name.empty() ? drawer : drawer / place.name;
}

std::optional<std::vector<VolumeEntry>> ListVolumeDrawer(std::string_view platformPath) {
    std::optional<VolumePlace> place = FindVolumePlace(platformPath, LastLink::Follow);
    if (!place || !place->found || !S_ISDIR(place->found->st_mode)) {
        return std::nullopt;
    }
    const char *name = place->name.empty() ? "." : place->name.c_str();
    int fd = openat(place->drawer.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR *directory = fd >= 0 ? fdopendir(fd) : nullptr;
    if (directory == nullptr) {
        if (fd >= 0) {
            close(fd);
        }
        return std::nullopt;
    }
    std::string drawer(platformPath);
    if (drawer.back() != ':' && drawer.back() != '/') {
        drawer += '/';
    }
    std::vector<VolumeEntry> entries;
    // Read wide: a 32-bit C library gives up on an entry whose place in the drawer does not fit
    // its struct dirent (EOVERFLOW), as on a large disk.
    while (const struct dirent64 *entry = readdir64(directory)) {
        if (!IsEntryName(entry->d_name)) {
            continue;
        }
        VolumeEntry listed{PlatformName(entry->d_name), entry->d_type == DT_DIR};
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            std::optional<VolumePlace> target =
                FindVolumePlace(drawer + listed.name, LastLink::Follow);
            if (!target) {
                continue;
            }
            listed.drawer = target->found && S_ISDIR(target->found->st_mode);
        }
        entries.push_back(std::move(listed));
    }
    closedir(directory);
    return entries;
}

std::vector<std::string> ListVolumes() {
    std::vector<std::string> volumes;
    std::error_code error;
    for (fs::directory_iterator it(HostRoot(), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error)) {
            volumes.push_back(PlatformName(it->path().filename().string()));
        }
    }
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

std::optional<std::string> PlatformPathOf(const fs::path &hostPath) {
    fs::path root = fs::absolute(HostRoot()).lexically_normal();
    fs::path relative = fs::absolute(hostPath).lexically_normal().lexically_relative(root);
    auto component = relative.begin();
    if (relative.empty() || *component == "." || *component == "..") {
        return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_directory(root / *component, error)) {
        return std::nullopt;
    }
    std::string platformPath = PlatformName(component->string()) + ":";
    const char *separator = "";
    for (++component; component != relative.end(); ++component) {
        if (!component->empty()) {
            platformPath += separator;
            platformPath += PlatformName(component->string());
            separator = "/";
        }
    }
    return platformPath;
}

} // namespace host
