// The host root as the platform's boot and the editor's installation leave it, made once at the
// editor's start: the installation makes Brindmark's drawer in ENV: and in ENVARC:, and the boot
// makes ENV: from ENVARC:, so the persistent drawer's files are copied into a live ENV: that
// lacks them. Only a root that lacks the ENV or the ENVARC volume is prepared (a fresh account
// has no root at all, an emulator's shared folder often holds ENVARC alone); a root with both
// is the user's as it stands, and a drawer missing there fails a Save, which says so, as on the
// platform. Each step is one line on standard error. Linked into the editor and into amiga-run,
// which starts the editor the platform's compiler made; the host's other programs find their
// roots as they are.
#include "host/clib/volume_files.h"
#include "host/core/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace host {
namespace {

namespace fs = std::filesystem;

// The drawer the installation makes in each volume, which the boot copies.
constexpr const char *SettingsVolumes[] = {"ENV", "ENVARC"};
constexpr const char *SettingsDrawer = "Brindmark";

bool VolumePresent(const char *volume) {
    return FindVolumePlace(std::string(volume) + ":", LastLink::Follow).has_value();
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
    std::optional<VolumePlace> place = FindVolumePlace(drawer, LastLink::Follow);
    if (!place || (place->found && S_ISDIR(place->found->st_mode))) {
        return;
    }
    if (mkdirat(place->drawer.get(), place->name.c_str(), 0777) != 0) {
        std::fprintf(stderr, "cannot make %s/ (%s): %s\n", drawer.c_str(),
                     HostPathOf(*place).c_str(), std::strerror(errno));
        return;
    }
    std::fprintf(stderr, "made %s/ (%s), as the editor's installation does\n", drawer.c_str(),
                 HostPathOf(*place).c_str());
}

// Copies one file of a volume to a place where nothing stands, by the volumes' rules: what is no
// file is not copied, nor a file another program is writing, and the new file is made with "x",
// so nothing that appears under its name meanwhile is replaced. It keeps the file's protection
// and is on the disk before the copy is said to be made. The errno of the first step that
// failed, or 0.
int CopyFile(const std::string &from, const VolumePlace &to) {
    std::optional<VolumePlace> source = FindVolumePlace(from, LastLink::Follow);
    Descriptor in(source ? OpenVolumeFile(*source, "rb") : -1);
    if (!in) {
        return errno;
    }
    Descriptor out(OpenVolumeFile(to, "wbx"));
    int error = out ? 0 : errno;
    char buffer[8192];
    for (ssize_t got; error == 0 && (got = read(in.get(), buffer, sizeof buffer)) != 0;) {
        const ssize_t wrote = got < 0 ? -1 : write(out.get(), buffer, static_cast<size_t>(got));
        error = wrote < 0 ? errno : wrote != got ? ENOSPC : 0;
    }
    if (error == 0 &&
        (fchmod(out.get(), source->found->st_mode & 07777) != 0 || fsync(out.get()) != 0)) {
        error = errno;
    }
    if (out && error != 0) {
        unlinkat(to.drawer.get(), to.name.c_str(), 0);
    }
    return error;
}

// Every file of the persistent drawer that the live one lacks, what a save cut short left beside
// the settings file included (its backup, its temporaries), so that the program's start can put
// them right; an entry the live drawer has in any form, a link to nowhere too, is left alone.
// Anything else there, a drawer say, is no file to copy, and said so.
void CopyPersistentDrawer() {
    const std::string persistent = std::string("ENVARC:") + SettingsDrawer + "/";
    const std::string live = std::string("ENV:") + SettingsDrawer + "/";
    std::optional<std::vector<VolumeEntry>> entries = ListVolumeDrawer(persistent);
    if (!entries || !FindVolumePlace(live, LastLink::Follow)) {
        return;
    }
    std::sort(entries->begin(), entries->end(),
              [](const VolumeEntry &a, const VolumeEntry &b) { return a.name < b.name; });
    for (const VolumeEntry &entry : *entries) {
        std::optional<VolumePlace> there = FindVolumePlace(live + entry.name, LastLink::Keep);
        if (!there || there->found) {
            continue;
        }
        const std::string name = SettingsDrawer + ("/" + entry.name);
        if (int error = entry.drawer ? EISDIR : CopyFile(persistent + entry.name, *there)) {
            std::fprintf(stderr, "cannot copy ENVARC:%s into ENV: (%s): %s\n", name.c_str(),
                         HostPathOf(*there).c_str(), std::strerror(error));
            continue;
        }
        std::fprintf(stderr, "copied ENVARC:%s into ENV:, as the platform does when it starts\n",
                     name.c_str());
        // The new name is on the disk too.
        fsync(there->drawer.get());
    }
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
    CopyPersistentDrawer();
}

} // namespace
} // namespace host
