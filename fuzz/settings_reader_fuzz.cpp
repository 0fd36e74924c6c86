// Fuzzes the settings reader and writer: any input must load without a fault and give the record
// that a plain reading of its lines gives, and the file the writer makes of what was read must
// read back to the same record. The same input also makes a record of its own, with a logo path
// of up to a few thousand characters of any kind: the writer either writes it so that it reads
// back whole, or, when its line cannot carry the path, fails and keeps the file that was there.
#include "settings/settings.h"
#include "tests/support/settings_record.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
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

// The record that reading data gives over start, done plainly: each piece that a buffer of 1000
// bytes takes of a line in turn, as text up to its first NUL, without its newline, split at its
// first "=", its key compared whole with each key's in any case, and a number's value read by
// strtol, clamped to 32 bits and passed over when it holds no number. The logo path is left in
// logo.
SettingsRecord ReadPlainly(const uint8_t *data, size_t size, SettingsRecord start,
                           std::string &logo) {
    SettingsRecord record = start;
    logo = start.logoPath != nullptr ? start.logoPath : "gfx/logo.jpg";
    record.openDelay = 25;
    record.stack = 30000;
    record.time = 0;
    record.barSize = 0;
    const struct {
        const char *key;
        const char *const *labels; // nullptr for the logo path and the numbers
        int32_t *field;            // nullptr for the logo path
    } keys[] = {
        {"LOGO=", nullptr, nullptr},
        {"Bar size=", BarSizeLabels, &record.barSize},
        {"Time=", OffOnLabels, &record.time},
        {"Memory=", MemoryLabels, &record.memory},
        {"Show Screens=", OffOnLabels, &record.showScreens},
        {"Show Quit=", OffOnLabels, &record.showQuit},
        {"Show Icons=", OffOnLabels, &record.showIcons},
        {"Only Icons=", OnlyIconsLabels, &record.onlyIcons},
        {"Auto Close=", AutoCloseLabels, &record.autoClose},
        {"Open Delay=", nullptr, &record.openDelay},
        {"Close Delay=", nullptr, &record.closeDelay},
        {"STACK=", nullptr, &record.stack},
    };
    for (size_t at = 0; at < size;) {
        size_t length = 0;
        while (at + length < size && length < SettingsLineMax &&
               (length == 0 || data[at + length - 1] != '\n')) {
            ++length;
        }
        std::string line(reinterpret_cast<const char *>(data + at), length);
        at += length;
        line.resize(std::strlen(line.c_str()));
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, equals + 1), value = line.substr(equals + 1);
        for (const auto &row : keys) {
            if (key.size() != std::strlen(row.key) || strcasecmp(key.c_str(), row.key) != 0) {
                continue;
            }
            if (row.field == nullptr) {
                logo = value;
            } else if (row.labels != nullptr) {
                *row.field = LabelIndex(row.labels, value.c_str());
            } else {
                char *end = nullptr;
                long long number = std::strtoll(value.c_str(), &end, 0);
                if (end != value.c_str()) {
                    *row.field = static_cast<int32_t>(number > INT32_MAX   ? INT32_MAX
                                                      : number < INT32_MIN ? INT32_MIN
                                                                           : number);
                }
            }
            break;
        }
    }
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
    std::string plainLogo;
    SettingsRecord plain = ReadPlainly(data, size, StartValues, plainLogo);
    plain.logoPath = plainLogo.data();
    if (!testing_support::SettingsDifferences(read, plain).empty()) {
        std::abort();
    }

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
