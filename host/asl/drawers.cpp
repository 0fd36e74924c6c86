// Drawer listings and the walk between drawers for the host's file requester (requester.cpp):
// platform paths on the outside, the host directories behind the volumes on the inside.
#include "host/asl/drawers.h"

#include "host/core/paths.h"

#include <algorithm>
#include <strings.h>
#include <system_error>

namespace host {

std::string ChildPath(const std::string &drawer, const std::string &name) {
    if (drawer.empty() || drawer.back() == ':' || drawer.back() == '/') {
        return drawer + name;
    }
    return drawer + "/" + name;
}

std::optional<std::string> ParentPath(std::string drawer) {
    while (!drawer.empty() && drawer.back() == '/') {
        drawer.pop_back();
    }
    if (drawer.empty() || drawer.back() == ':') {
        return std::nullopt;
    }
    size_t slash = drawer.rfind('/');
    size_t colon = drawer.find(':');
    if (slash != std::string::npos && (colon == std::string::npos || slash > colon)) {
        return drawer.substr(0, slash);
    }
    if (colon != std::string::npos) {
        return drawer.substr(0, colon + 1);
    }
    return std::string();
}

std::optional<std::filesystem::path> HostDirectoryOf(const std::string &drawer) {
    std::error_code error;
    std::filesystem::path path;
    if (drawer.empty()) {
        path = std::filesystem::current_path(error);
    } else if (auto resolved = ResolvePath(drawer)) {
        path = *resolved;
    } else {
        return std::nullopt;
    }
    if (error || !std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    return path;
}

std::vector<DrawerEntry> ListDrawer(const std::string &drawer, bool drawersOnly) {
    std::vector<DrawerEntry> entries;
    auto directory = HostDirectoryOf(drawer);
    if (!directory) {
        return entries;
    }
    // An entry that cannot be read ends the listing rather than the request.
    std::error_code error;
    for (std::filesystem::directory_iterator it(*directory, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        bool isDrawer = it->is_directory(kindError);
        if (!isDrawer && drawersOnly) {
            continue;
        }
        entries.push_back({it->path().filename().string(), isDrawer});
    }
    std::sort(entries.begin(), entries.end(), [](const DrawerEntry &a, const DrawerEntry &b) {
        if (a.drawer != b.drawer) {
            return a.drawer;
        }
        int order = strcasecmp(a.name.c_str(), b.name.c_str());
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return entries;
}

std::vector<DrawerEntry> ListVolumeEntries() {
    std::vector<DrawerEntry> entries;
    for (const std::string &volume : ListVolumes()) {
        entries.push_back({volume + ":", true});
    }
    return entries;
}

std::string StartingDrawer(const std::optional<std::string> &initialDrawer) {
    if (initialDrawer && !initialDrawer->empty()) {
        return *initialDrawer;
    }
    std::error_code error;
    auto here = std::filesystem::current_path(error);
    if (error) {
        return std::string();
    }
    return PlatformPathOf(here).value_or(std::string());
}

} // namespace host
