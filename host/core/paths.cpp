// Maps the platform's volume paths onto the host root. The host's C library (clib.cpp) and the
// dos Lock resolve paths here; the file requester lists volumes and names its picks with it.
#include "host/core/paths.h"

#include "host/core/environment.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace host {
namespace {

namespace fs = std::filesystem;

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

// The entry of directory whose name matches name, as the platform's file systems match it: the
// exact spelling first (the host may hold both "a" and "A"), else any letter case. Nothing when
// there is none, or no such directory.
std::optional<std::string> FindEntry(const fs::path &directory, std::string_view name) {
    // "." and ".." are ordinary names on the platform, but on the host they would lead out of
    // the directory, and so would a volume name holding a "/".
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::error_code error;
    if (fs::exists(directory / name, error)) {
        return std::string(name);
    }
    std::optional<std::string> found;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::string entry = it->path().filename().string();
        if (SameNameIgnoringCase(entry, name) && (!found || entry < *found)) {
            found = entry;
        }
    }
    return found;
}

// Whether path, once every link on it is followed, still lies in the volume's directory. A link
// at the end that leads nowhere yet is followed too: a file created through it would land where
// it points. The drawers above the final name are resolved, not the name itself, which another
// program may be renaming or removing at this very moment.
bool StaysInVolume(const fs::path &volume, fs::path path) {
    std::error_code error;
    for (int links = 0; fs::is_symlink(fs::symlink_status(path, error)); ++links) {
        fs::path target = fs::read_symlink(path, error);
        if (error || links == 40) {
            return false;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    fs::path top = fs::canonical(volume, error);
    if (error) {
        return false;
    }
    fs::path drawer = fs::weakly_canonical(path.parent_path(), error);
    if (error) {
        return false;
    }
    fs::path relative = (drawer / path.filename()).lexically_normal().lexically_relative(top);
    return !relative.empty() && *relative.begin() != "..";
}

std::string EnvironmentValue(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

fs::path HostRoot() {
    if (const char *root = Setting("AMIGA_HOST_ROOT")) {
        // A root not made yet has no volumes; one that is something else is a mistake.
        std::error_code error;
        if (fs::exists(root, error) && !fs::is_directory(root, error)) {
            RefuseSetting("AMIGA_HOST_ROOT", root, "not a folder",
                          "the folder whose subfolders are the volumes");
        }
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

std::optional<fs::path> ResolvePath(std::string_view platformPath) {
    size_t colon = platformPath.find(':');
    if (colon == std::string_view::npos) {
        return fs::path(platformPath);
    }
    fs::path root = HostRoot();
    std::optional<std::string> volume = FindEntry(root, platformPath.substr(0, colon));
    std::error_code error;
    if (!volume || !fs::is_directory(root / *volume, error)) {
        return std::nullopt;
    }

    // Each "/" ends a component; an empty one stands for the parent directory. What follows the
    // last "/" is the final name, and nothing there names the directory itself ("ENV:a/").
    std::vector<std::string> components;
    std::string_view rest = platformPath.substr(colon + 1);
    while (true) {
        size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        bool last = slash == std::string_view::npos;
        if (name.empty() && !last) {
            if (components.empty()) {
                return std::nullopt;
            }
            components.pop_back();
        } else if (name == "." || name == "..") {
            return std::nullopt;
        } else if (!name.empty()) {
            fs::path directory = root / *volume;
            for (const std::string &component : components) {
                directory /= component;
            }
            components.push_back(FindEntry(directory, name).value_or(std::string(name)));
        }
        if (last) {
            break;
        }
        rest.remove_prefix(slash + 1);
    }

    fs::path resolved = root / *volume;
    for (const std::string &component : components) {
        resolved /= component;
    }
    if (!StaysInVolume(root / *volume, resolved)) {
        return std::nullopt;
    }
    return resolved;
}

std::vector<std::string> ListVolumes() {
    std::vector<std::string> volumes;
    std::error_code error;
    for (fs::directory_iterator it(HostRoot(), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error)) {
            volumes.push_back(it->path().filename().string());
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
    std::string platformPath = component->string() + ":";
    const char *separator = "";
    for (++component; component != relative.end(); ++component) {
        if (!component->empty()) {
            platformPath += separator;
            platformPath += component->string();
            separator = "/";
        }
    }
    return platformPath;
}

} // namespace host
