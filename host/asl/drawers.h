// What the host's file requester shows: the entries of a drawer and the volumes, and the walk
// between drawers, all in platform paths ("Work:Pics"). Used by host/asl/requester.cpp. On a
// volume every name is in the platform's spelling (host/core/names.h); outside every volume,
// where a host path names what the requester shows, names are the host's as they stand, as the
// C library takes them back.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct DrawerEntry {
    std::string name; // a volume's name ends in ':'
    bool drawer = false;
};

// "Work:" + "Pics" is "Work:Pics", "Work:Pics" + "Sub" is "Work:Pics/Sub", "" + "Pics" is "Pics".
std::string ChildPath(const std::string &drawer, const std::string &name);

// "Work:Pics/Sub" -> "Work:Pics" -> "Work:" -> nothing (the volume list); "a/b" -> "a" -> "" ->
// nothing.
std::optional<std::string> ParentPath(std::string drawer);

// Whether a drawer exists; "" is the current directory.
bool IsDrawer(const std::string &drawer);

// The drawer's entries, drawers first, each group sorted by name without regard to letter case.
// Empty for a drawer that does not exist.
std::vector<DrawerEntry> ListDrawer(const std::string &drawer, bool drawersOnly);

// "ENV:", "ENVARC:", "Work:", ...
std::vector<DrawerEntry> ListVolumeEntries();

// The initial drawer when one is given, else the program's current directory: its platform path,
// or "" (the current directory) when it lies outside every volume, where only host paths can
// name what it holds.
std::string StartingDrawer(const std::optional<std::string> &initialDrawer);

} // namespace host
