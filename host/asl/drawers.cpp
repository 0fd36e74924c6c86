// Drawer listings and the walk between drawers for the host's file requester (requester.cpp):
// platform paths on the outside, the host directories behind the volumes on the inside.
#include "host/asl/drawers.h"

#include "host/core/paths.h"

#include <algorithm>
#include <filesystem>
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

bool IsDrawer(const std::string &drawer) {
    if (IsVolumePath(drawer)) {
        std::optional<VolumePlace> place = FindVolumePlace(drawer, LastLink::Follow);
        return place && place->found && S_ISDIR(place->found->st_mode);
    }
    std::error_code error;
    return drawer.empty() || std::filesystem::is_directory(drawer, error);
}

namespace {

// The entries of a host directory, by their host names.
std::optional<std::vector<VolumeEntry>> ListHostDirectory(const std::string &drawer) {
    std::error_code error;
    const std::filesystem::path directory = drawer.empty() ? "." : drawer;
    if (!std::filesystem::is_directory(directory, error)) {
        return std::nullopt;
    }
    // An entry that cannot be read ends the listing rather than the request.
    std::vector<VolumeEntry> entries;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        entries.push_back({it->path().filename().string(), it->is_directory(kindError)});
    }
    return entries;
}

} // namespace

std::vector<DrawerEntry> ListDrawer(const std::string &drawer, bool drawersOnly) {
    std::optional<std::vector<VolumeEntry>> listed =
        IsVolumePath(drawer) ? ListVolumeDrawer(drawer) : ListHostDirectory(drawer);
    std::vector<DrawerEntry> entries;
    for (VolumeEntry &entry : listed.value_or(std::vector<VolumeEntry>{})) {
        if (entry.drawer || !drawersOnly) {
            entries.push_back({std::move(entry.name), entry.drawer});
        }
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
