// Fuzzes the settings reader and writer: any input must load without a fault, and the file the
// writer makes of what was read must read back to the same record. The same input also makes a
// record of its own, with a logo path of up to a few thousand characters of any kind: the writer
// either writes it so that it reads back whole, or, when its line cannot carry the path, fails
// and keeps the file that was there.
#include "settings/settings.h"
#include "tests/support/settings_record.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SettingsRecord StartValues;
std::string InputPath;
std::string RootPath;

// Label counts of the eight choices, in the record's order from barSize.
const int32_t ChoiceCounts[8] = {2, 2, 3, 2, 2, 2, 2, 2};

// A record from the input: its first bytes the choices and numbers, the rest up to the first NUL
// the logo path.
SettingsRecord RecordOf(const uint8_t *data, size_t size, std::string &logo) {
    SettingsRecord record = StartValues;
    int32_t *choices[8] = {&record.barSize,     &record.time,      &record.memory,
                           &record.showScreens, &record.showIcons, &record.onlyIcons,
                           &record.autoClose,   &record.showQuit};
    size_t at = 0;
    for (int i = 0; i < 8; ++i) {
        *choices[i] = at < size ? data[at++] % ChoiceCounts[i] : 0;
    }
    int32_t *numbers[3] = {&record.openDelay, &record.closeDelay, &record.stack};
    for (int32_t *number : numbers) {
        uint32_t value = 0;
        for (int i = 0; i < 4 && at < size; ++i) {
            value = value << 8 | data[at++];
        }
        *number = static_cast<int32_t>(value);
    }
    logo.assign(reinterpret_cast<const char *>(data + at), size - at);
    logo.resize(std::strlen(logo.c_str()));
    record.logoPath = logo.data();
    return record;
}

std::string ReadFile(const char *path) {
    std::string text;
    if (FILE *file = std::fopen(path, "rb")) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            text.append(buffer, got);
        }
        std::fclose(file);
    }
    return text;
}

void CheckRecordRoundTrip(const uint8_t *data, size_t size) {
    const char *live = "ENV:Brindmark/BrindmarkSetup.prefs";
    std::string before = ReadFile(live);
    std::string logo;
    SettingsRecord record = RecordOf(data, size, logo);
    Settings = record;
    Settings.logoPath = strdup(logo.c_str());
    int32_t written = WriteSettings(LiveSettings);
    if (written != LogoPathFits(logo.c_str())) {
        std::abort();
    }
    if (!written && ReadFile(live) != before) {
        std::abort();
    }
    if (written) {
        LoadSettings(live);
        if (!testing_support::SettingsDifferences(record, Settings).empty()) {
            std::abort();
        }
    }
    std::free(Settings.logoPath);
    Settings = StartValues;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Every written file is synced to its disk: in memory (/dev/shm) that costs nothing, on a
    // disk it would take most of the run.
    std::string root;
    for (const char *folder : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(folder) + "/brindmark-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            root = pattern;
            break;
        }
    }
    if (root.empty()) {
        std::abort();
    }
    mkdir((root + "/ENV").c_str(), 0700);
    mkdir((root + "/ENV/Brindmark").c_str(), 0700);
    setenv("AMIGA_HOST_ROOT", root.c_str(), 1);
    RootPath = root;
    std::atexit([] { std::filesystem::remove_all(RootPath); });
    InputPath = root + "/input.prefs";
    StartValues = Settings;
    // A write the record's logo path cannot carry says so on standard output, every time.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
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
    if (!testing_support::SettingsDifferences(read, Settings).empty()) {
        std::abort();
    }

    std::free(Settings.logoPath);
    Settings = StartValues;
    CheckRecordRoundTrip(data, size);
    return 0;
}
