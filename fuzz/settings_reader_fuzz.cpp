// Fuzzes the settings reader: any input must load without a fault, and the file the writer makes
// of what was read must read back to the same record.
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SettingsRecord StartValues;
std::string InputPath;

bool SameRecord(const SettingsRecord &a, const SettingsRecord &b) {
    bool sameLogo = (a.logoPath == nullptr && b.logoPath == nullptr) ||
                    (a.logoPath != nullptr && b.logoPath != nullptr &&
                     std::strcmp(a.logoPath, b.logoPath) == 0);
    return sameLogo && a.openDelay == b.openDelay && a.closeDelay == b.closeDelay &&
           a.stack == b.stack && a.barSize == b.barSize && a.time == b.time &&
           a.memory == b.memory && a.showScreens == b.showScreens && a.showIcons == b.showIcons &&
           a.onlyIcons == b.onlyIcons && a.autoClose == b.autoClose && a.showQuit == b.showQuit;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char pattern[] = "/tmp/brindmark-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::abort();
    }
    std::string root = pattern;
    mkdir((root + "/ENV").c_str(), 0700);
    mkdir((root + "/ENV/Brindmark").c_str(), 0700);
    setenv("AMIGA_HOST_ROOT", root.c_str(), 1);
    InputPath = root + "/input.prefs";
    StartValues = Settings;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *input = std::fopen(InputPath.c_str(), "wb");
    if (input == nullptr || std::fwrite(data, 1, size, input) != size || std::fclose(input) != 0) {
        std::abort();
    }

    Settings = StartValues;
    LoadSettings(InputPath.c_str());
    SettingsRecord read = Settings;
    std::string logo = read.logoPath != nullptr ? read.logoPath : "";

    if (WriteSettings(LiveSettings) != 1) {
        std::abort();
    }
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    read.logoPath = logo.data();
    if (!SameRecord(read, Settings)) {
        std::abort();
    }

    std::free(Settings.logoPath);
    Settings = StartValues;
    return 0;
}
