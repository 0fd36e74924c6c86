// The host root as the platform's boot and the editor's installation leave it, made once at the
// editor's start: the installation makes Brindmark's drawer in ENV: and in ENVARC:, and the boot
// makes ENV: from ENVARC:, so the persistent settings file is copied into a live ENV: that lacks
// it. Only a root that lacks the ENV or the ENVARC volume is prepared (a fresh account has no
// root at all, an emulator's shared folder often holds ENVARC alone); a root with both is the
// user's as it stands, and a drawer missing there fails a Save, which says so, as on the
// platform. Each step is one line on standard error. This file is linked into the editor only:
// the host's other programs find their roots as they are.
#include "host/core/paths.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace host {
namespace {

namespace fs = std::filesystem;

// The drawer the installation makes in each volume, and the file the boot copies.
constexpr const char *SettingsVolumes[] = {"ENV", "ENVARC"};
constexpr const char *SettingsDrawer = "Brindmark";
constexpr const char *SettingsFile = "BrindmarkSetup.prefs";

bool VolumePresent(const char *volume) {
    std::error_code error;
    auto path = ResolvePath(std::string(volume) + ":");
    return path && fs::is_directory(*path, error);
}

// The volume's folder, made as written unless one of its name in another letter case is there.
bool MakeVolume(const fs::path &root, const char *volume) {
    if (VolumePresent(volume)) {
        return true;
    }
    std::error_code error;
    fs::create_directories(root / volume, error);
    if (error) {
        std::fprintf(stderr, "cannot make %s: (%s): %s\n", volume, (root / volume).c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

void MakeSettingsDrawer(const char *volume) {
    const std::string drawer = std::string(volume) + ":" + SettingsDrawer;
    auto path = ResolvePath(drawer);
    std::error_code error;
    if (!path || fs::is_directory(*path, error)) {
        return;
    }
    fs::create_directory(*path, error);
    if (error) {
        std::fprintf(stderr, "cannot make %s/ (%s): %s\n", drawer.c_str(), path->c_str(),
                     error.message().c_str());
        return;
    }
    std::fprintf(stderr, "made %s/ (%s), as the editor's installation does\n", drawer.c_str(),
                 path->c_str());
}

// A live copy that is there in any form, a link to nowhere too, is left alone; copy_file does
// not replace a file that appears meanwhile.
void CopyPersistentSettings() {
    const std::string name = std::string(SettingsDrawer) + "/" + SettingsFile;
    auto persistent = ResolvePath("ENVARC:" + name);
    auto live = ResolvePath("ENV:" + name);
    std::error_code error;
    if (!persistent || !live || !fs::is_regular_file(*persistent, error) ||
        fs::symlink_status(*live, error).type() != fs::file_type::not_found) {
        return;
    }
    if (!fs::copy_file(*persistent, *live, fs::copy_options::none, error)) {
        std::fprintf(stderr, "cannot copy ENVARC:%s into ENV: (%s): %s\n", name.c_str(),
                     live->c_str(), error.message().c_str());
        return;
    }
    std::fprintf(stderr, "copied ENVARC:%s into ENV:, as the platform does when it starts\n",
                 name.c_str());
}

// After the start-up code (priority 101), before the program's own statics.
__attribute__((constructor(102))) void PrepareHostRoot() {
    if (VolumePresent("ENV") && VolumePresent("ENVARC")) {
        return;
    }
    const fs::path root = HostRoot();
    for (const char *volume : SettingsVolumes) {
        if (MakeVolume(root, volume)) {
            MakeSettingsDrawer(volume);
        }
    }
    CopyPersistentSettings();
}

} // namespace
} // namespace host
