// The platform's volume paths on the host. Volumes are the directories directly inside the host
// root: <root>/ENV is "ENV:", <root>/ENVARC is "ENVARC:", any other folder there a volume of its
// name. Volume names, and the names of existing entries, match without regard to letter case,
// and every name is in the program's spelling (host/core/names.h).
//
// A path is followed from its volume's folder down, one drawer at a time, each held open while
// the next is looked up in it, and what it names is handed over as the drawer that holds it and
// a name there: so what another program renames or links meanwhile cannot lead a call out of
// the volume. A link is followed where it leads as long as that stays inside the volume; `..`
// never leaves it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace host {

// $AMIGA_HOST_ROOT, else $XDG_DATA_HOME/amiga-host, else ~/.local/share/amiga-host.
std::filesystem::path HostRoot();

// A file descriptor of the host's own, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether a path names a place on a volume ("ENV:x"), not a host path ("x", "/tmp/x").
bool IsVolumePath(std::string_view path);

// What a volume path names: the drawer that holds it, open, and its name there as the disk spells
// it, with what stood under that name when it was looked up (a link itself, not where it leads).
// A path that names a drawer itself without a name in another ("ENV:") has an empty name.
struct VolumePlace {
    Descriptor drawer;
    std::string name;
    std::optional<struct stat> found;
};

// Whether a link at the end of a path is followed (opening a file, stat, Lock) or taken as it
// is (remove, rename). Either way a path whose link leads out of the volume names nothing.
enum class LastLink { Follow, Keep };

// The place a volume path names, or nothing with errno set: ENOENT when the volume does not
// exist or the path would leave it, else why the walk stopped (a drawer missing on the way,
// a file in a drawer's place).
std::optional<VolumePlace> FindVolumePlace(std::string_view platformPath, LastLink lastLink);

// What stands under a name in the drawer of a place found before, looked up as the last name of
// a path is (a name in the program's spelling): for the other name of a rename in the same
// drawer. A link there is not looked into. Nothing, with errno set, for a name no entry can have.
struct VolumeName {
    std::string name;
    std::optional<struct stat> found;
};
std::optional<VolumeName> LookUpName(int drawer, std::string_view platformName);

// The host path a place stands for, for messages and tests.
std::filesystem::path HostPathOf(const VolumePlace &place);

struct VolumeEntry {
    std::string name; // in the program's spelling
    bool drawer = false;
};

// The entries of the drawer a volume path names, unsorted. A link is listed as what it leads
// to inside the volume (a file where it leads nowhere yet); one that leads out is not listed.
// Nothing when the path names no drawer.
std::optional<std::vector<VolumeEntry>> ListVolumeDrawer(std::string_view platformPath);

// The volumes of the root ("ENV", "ENVARC", "Work", ...), sorted, without the colon.
std::vector<std::string> ListVolumes();

// The platform path ("Work:Pics") of a host path inside a volume, or nothing.
std::optional<std::string> PlatformPathOf(const std::filesystem::path &hostPath);

} // namespace host
