// The platform's volume paths on the host. Volumes are the directories directly inside the host
// root: <root>/ENV is "ENV:", <root>/ENVARC is "ENVARC:", any other folder there a volume of its
// name. Volume names, and the names of existing entries, match without regard to letter case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// $AMIGA_HOST_ROOT, else $XDG_DATA_HOME/amiga-host, else ~/.local/share/amiga-host.
std::filesystem::path HostRoot();

// The host path a platform path stands for. A path without ':' is a host path as it stands
// (relative to the current directory). Nothing when the volume does not exist or the path
// would leave its volume.
std::optional<std::filesystem::path> ResolvePath(std::string_view platformPath);

// The volumes of the root ("ENV", "ENVARC", "Work", ...), sorted, without the colon.
std::vector<std::string> ListVolumes();

// The platform path ("Work:Pics") of a host path inside a volume, or nothing.
std::optional<std::string> PlatformPathOf(const std::filesystem::path &hostPath);

} // namespace host
