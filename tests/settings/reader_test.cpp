// LoadSettings on real files under a temporary host root, read through "ENV:".
#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/settings_record.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Field = int32_t SettingsRecord::*;

class ReaderTest : public SettingsFileTest {
protected:
    void Load(const std::string &contents) {
        testing_support::TempRoot::Write(root.livePrefs(), contents);
        LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    }

    std::string Logo() const { return Settings.logoPath != nullptr ? Settings.logoPath : "(none)"; }
};

// What a reading that finds no file leaves at program start: the record's start values but for
// the three a reading starts from.
void ExpectSettingsOfAMissingFile() {
    char logo[] = "gfx/logo.jpg";
    SettingsRecord expected = StartSettings;
    expected.logoPath = logo;
    expected.openDelay = 25;
    expected.time = 0;
    EXPECT_EQ(testing_support::SettingsDifferences(Settings, expected), "");
}

TEST_F(ReaderTest, MissingEmptyOrUnreadableFilesLeaveTheStartValuesOfAReading) {
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    ExpectSettingsOfAMissingFile();

    ResetSettings();
    Load("");
    ExpectSettingsOfAMissingFile();

    ResetSettings();
    LoadSettings("NoSuchVolume:Brindmark/BrindmarkSetup.prefs");
    ExpectSettingsOfAMissingFile();

    // A directory opens for reading on the host, but yields no line.
    ResetSettings();
    std::filesystem::remove(root.livePrefs());
    std::filesystem::create_directory(root.livePrefs());
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    ExpectSettingsOfAMissingFile();
}

// The backup is never read: beside a file it is stale, and alone, with no save under way, it is
// stale too (a user deleted the file); a save cut short while its old file was aside left a whole
// temporary, which the start puts in the file's place before reading.
TEST_F(ReaderTest, TheBackupIsNeverRead) {
    std::filesystem::path backup = root.livePrefs().string() + ".bak";
    testing_support::TempRoot::Write(backup, "Stack=7777\n");
    EXPECT_EQ(LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs"), 1);
    EXPECT_EQ(errno, ENOENT);
    ExpectSettingsOfAMissingFile();

    ResetSettings();
    Load("Stack=4096\n");
    EXPECT_EQ(Settings.stack, 4096);
}

TEST_F(ReaderTest, AReadingSetsOnlyItsFourFieldsOverWhatWasThere) {
    Settings.logoPath = HeapText("Work:old.png");
    Settings.openDelay = 3;
    Settings.closeDelay = 9;
    Settings.stack = 1;
    Settings.time = 1;
    Settings.barSize = 1;
    Settings.memory = 2;
    Settings.showQuit = 0;
    Load("Nothing=here\n");
    EXPECT_EQ(Logo(), "Work:old.png");
    EXPECT_EQ(Settings.openDelay, 25);
    EXPECT_EQ(Settings.stack, 30000);
    EXPECT_EQ(Settings.time, 0);
    EXPECT_EQ(Settings.barSize, 0);
    EXPECT_EQ(Settings.closeDelay, 9);
    EXPECT_EQ(Settings.memory, 2);
    EXPECT_EQ(Settings.showQuit, 0);
}

TEST_F(ReaderTest, EveryKeyMatchesInAnyLetterCase) {
    struct Case {
        const char *line;
        Field field;
        int32_t expected;
    };
    const Case cases[] = {
        {"Time=On", &SettingsRecord::time, 1},
        {"TIME=on", &SettingsRecord::time, 1},
        {"time=ON", &SettingsRecord::time, 1},
        {"Bar size=Small", &SettingsRecord::barSize, 1},
        {"BAR SIZE=small", &SettingsRecord::barSize, 1},
        {"Memory=RGB", &SettingsRecord::memory, 2},
        {"memory=off", &SettingsRecord::memory, 0},
        {"Show Screens=Off", &SettingsRecord::showScreens, 0},
        {"show screens=off", &SettingsRecord::showScreens, 0},
        {"Show Quit=Off", &SettingsRecord::showQuit, 0},
        {"SHOW QUIT=OFF", &SettingsRecord::showQuit, 0},
        {"Show Icons=On", &SettingsRecord::showIcons, 1},
        {"show icons=on", &SettingsRecord::showIcons, 1},
        {"Only Icons=All files", &SettingsRecord::onlyIcons, 0},
        {"ONLY ICONS=ALL FILES", &SettingsRecord::onlyIcons, 0},
        {"Auto Close=Never", &SettingsRecord::autoClose, 0},
        {"auto close=NEVER", &SettingsRecord::autoClose, 0},
        {"Open Delay=10", &SettingsRecord::openDelay, 10},
        {"OPEN DELAY=10", &SettingsRecord::openDelay, 10},
        {"Close Delay=15", &SettingsRecord::closeDelay, 15},
        {"close delay=15", &SettingsRecord::closeDelay, 15},
        {"STACK=4096", &SettingsRecord::stack, 4096},
        {"Stack=4096", &SettingsRecord::stack, 4096},
        // Labels that name nothing select the first label.
        {"Time=1", &SettingsRecord::time, 0},
        {"Bar size=Huge", &SettingsRecord::barSize, 0},
        {"Memory= RGB", &SettingsRecord::memory, 0},
        {"Memory=", &SettingsRecord::memory, 0},
        // Nothing is trimmed: a blank before the "=" makes a key that matches nothing.
        {"Memory =RGB", &SettingsRecord::memory, 1},
        {" Memory=RGB", &SettingsRecord::memory, 1},
        {";Memory=RGB", &SettingsRecord::memory, 1},
        {"MemoryRGB", &SettingsRecord::memory, 1},
    };
    for (const Case &c : cases) {
        ResetSettings();
        Load(std::string(c.line) + "\n");
        EXPECT_EQ(Settings.*c.field, c.expected) << c.line;
    }
}

TEST_F(ReaderTest, NumbersReadAsPercentIWithADefinedResultEverywhere) {
    struct Case {
        const char *value;
        int32_t expected;
    };
    const Case cases[] = {
        {"25", 25},
        {"25 bytes", 25},
        {"0x20", 32},
        {"0X1f", 31},
        {"-0x10", -16},
        {"010", 8},
        {"08", 0},
        {"0", 0},
        {"0x", 0},
        {"0xg", 0},
        {"-5", -5},
        {"+7", 7},
        {" \t 42", 42},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        // Past the 32-bit range the value is clamped to it.
        {"2147483648", INT32_MAX},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999", INT32_MIN},
        {"0xFFFFFFFFFFFFFFFFFFFF", INT32_MAX},
        {"077777777777777", INT32_MAX},
        {"0x7fffffff", INT32_MAX},
        {"0x80000000", INT32_MAX},
    };
    // Each number key in turn, its field first set by a line of its own to a marker that no
    // row expects: a value read as 0 is then told from one not read at all.
    const struct {
        const char *key;
        Field field;
    } keys[] = {{"Open Delay=", &SettingsRecord::openDelay},
                {"Close Delay=", &SettingsRecord::closeDelay},
                {"Stack=", &SettingsRecord::stack}};
    constexpr int32_t Marker = -777;
    for (const auto &key : keys) {
        for (const Case &c : cases) {
            ResetSettings();
            Load(key.key + std::to_string(Marker) + "\n" + key.key + c.value + "\n");
            EXPECT_EQ(Settings.*key.field, c.expected) << key.key << c.value;
        }
    }
}

TEST_F(ReaderTest, AValueWithoutANumberLeavesTheFieldAsItWas) {
    // The line before converts a number: it must not leak into the field of the next line.
    const char *values[] = {"", "abc", "+", "-", " ", "x10", "- 5", "+-5", "\r"};
    for (const char *value : values) {
        ResetSettings();
        Settings.closeDelay = 3;
        Load(std::string("Open Delay=12\nClose Delay=") + value + "\nSTACK=" + value + "\n");
        EXPECT_EQ(Settings.openDelay, 12) << "value \"" << value << "\"";
        EXPECT_EQ(Settings.closeDelay, 3) << "value \"" << value << "\"";
        EXPECT_EQ(Settings.stack, 30000) << "value \"" << value << "\"";
    }
}

TEST_F(ReaderTest, TheLogoPathIsTheWholeValueAfterTheFirstEquals) {
    struct Case {
        const char *file;
        const char *expected;
    };
    const Case cases[] = {
        {"LOGO=Work:Pics/logo.png\n", "Work:Pics/logo.png"},
        {"logo=gfx/a=b.png\n", "gfx/a=b.png"},
        {"Logo=\n", ""},
        {"LOGO= spaced name \n", " spaced name "},
        {"LOGO=first\nLOGO=second\n", "second"},
        {"LOGO=no newline at the end", "no newline at the end"},
    };
    for (const Case &c : cases) {
        ResetSettings();
        Load(c.file);
        EXPECT_EQ(Logo(), c.expected) << c.file;
    }
}

TEST_F(ReaderTest, CarriageReturnsStayInTheValue) {
    // The first line makes the time "On": the "Off" that follows is the line read, not left out.
    Load("Time=On\nTime=On\r\nSTACK=123\r\nLOGO=gfx/logo.png\r\nMemory=RGB\r\n");
    EXPECT_EQ(Settings.time, 0);
    EXPECT_EQ(Settings.stack, 123);
    EXPECT_EQ(Logo(), "gfx/logo.png\r");
    EXPECT_EQ(Settings.memory, 0);
}

TEST_F(ReaderTest, LinesAreReadInOrderAndTheLastOfAKeyWins) {
    Load("Memory=RGB\nShow Quit=Off\nMemory=Off\n\n;---\nMemory=Classic\nShow Quit=On");
    EXPECT_EQ(Settings.memory, 1);
    EXPECT_EQ(Settings.showQuit, 1);
    // The same with last values away from the start values, which a file read not at all keeps.
    ResetSettings();
    Load("Memory=Classic\nShow Quit=On\nMemory=Off\n\n;---\nMemory=RGB\nShow Quit=Off");
    EXPECT_EQ(Settings.memory, 2);
    EXPECT_EQ(Settings.showQuit, 0);
}

// A value that names no label gives the first label, whatever label the field held: each key
// is first set by a line of its own to a label other than the first.
TEST_F(ReaderTest, AValueNamingNoLabelGivesTheFirstLabelOverAnother) {
    const struct {
        const char *marker; // a line that sets the field to a label past the first
        const char *line;
        Field field;
    } rows[] = {
        {"Time=On", "Time=1", &SettingsRecord::time},
        {"Time=On", "Time= On", &SettingsRecord::time},
        {"Bar size=Small", "Bar size=Huge", &SettingsRecord::barSize},
        {"Memory=RGB", "Memory=", &SettingsRecord::memory},
        {"Show Screens=On", "Show Screens=Yes", &SettingsRecord::showScreens},
        {"Show Quit=On", "Show Quit=On ", &SettingsRecord::showQuit},
        {"Show Icons=On", "Show Icons=Onn", &SettingsRecord::showIcons},
        {"Only Icons=Only Icons", "Only Icons=Only", &SettingsRecord::onlyIcons},
        {"Auto Close=When you select", "Auto Close=When", &SettingsRecord::autoClose},
    };
    for (const auto &row : rows) {
        ResetSettings();
        Load(std::string(row.marker) + "\n");
        ASSERT_NE(Settings.*row.field, 0) << row.marker;
        Load(std::string(row.marker) + "\n" + row.line + "\n");
        EXPECT_EQ(Settings.*row.field, 0) << row.line;
    }
}

TEST_F(ReaderTest, LongLinesArriveInPiecesOf999Characters) {
    // 1,500 characters: the first 999 give the logo path, the other 501 a line of their own.
    std::string path(994, 'p');
    Load("LOGO=" + path + "STACK=77" + std::string(493, 'x') + "\nMemory=RGB\n");
    EXPECT_EQ(Logo(), path);
    EXPECT_EQ(Settings.stack, 77);
    EXPECT_EQ(Settings.memory, 2);

    // A line of exactly 999 characters leaves its newline to a piece of its own.
    ResetSettings();
    Load("LOGO=" + path + "\nTime=On\n");
    EXPECT_EQ(Logo(), path);
    EXPECT_EQ(Settings.time, 1);

    // Many pieces without an "=" change nothing.
    ResetSettings();
    Load(std::string(100000, 'z') + "\nTime=On\n");
    EXPECT_EQ(Settings.time, 1);
    EXPECT_EQ(Logo(), "gfx/logo.jpg");
}

// The reader takes a large file in parts: lines that run across from one to the next, the last
// of them without a newline, read as any other, wherever the parts end.
TEST_F(ReaderTest, LinesAcrossTheReadersPartsOfALargeFileReadAsAnyOther) {
    const std::string logo(980, 'q');
    for (size_t shift = 0; shift < 24; shift += 3) {
        ResetSettings();
        std::string text;
        // Filler lines of no key, with key lines about where the parts end, 64 KiB apart or less.
        for (size_t end = 65536; end <= 3 * 65536; end += 65536) {
            while (text.size() + 40 < end - shift) {
                text += std::string(39, 'f') + "\n";
            }
            text += std::string(end - shift - text.size(), 'g') + "\n";
            text += end == 65536       ? "STACK=4096\nOpen Delay=x\n"
                    : end == 2 * 65536 ? "Time=On\nTi=Off\n"
                                       : "";
        }
        text += "LOGO=" + logo;
        Load(text);
        EXPECT_EQ(Settings.stack, 4096) << shift;
        EXPECT_EQ(Settings.openDelay, 25) << shift;
        EXPECT_EQ(Settings.time, 1) << shift;
        EXPECT_EQ(Logo(), logo) << shift;
    }
}

// Keys that begin alike, a line that begins as a key does but is none, a number's last line that
// holds no number, and a key in the second piece of a long line: the reader looks back past each
// for the key's last line, in every part of a large file.
TEST_F(ReaderTest, EachKeysLastLineIsFoundBehindLinesThatBeginAlike) {
    struct Round {
        const char *screens, *icons, *quit, *stack;
    };
    const Round rounds[] = {
        {"Off", "On", "Off", "5000"}, {"On", "Off", "On", "5001"}, {"Off", "On", "Off", "5002"}};
    std::string text;
    for (size_t round = 0; round < 3; round++) {
        const Round &r = rounds[round];
        text += std::string("STACK=") + r.stack + "\nShow Quit=" + r.quit + "\n" +
                std::string(999, 'h') + "Show Screens=" + r.screens + "\n";
        while (text.size() < (round + 1) * 65536 - 300) {
            text += std::string(39, 'f') + "\n";
        }
        text += std::string("Show Icons=") + r.icons + "\nSTACK=none\nShelf=1\nsh\nST\n";
    }
    Load(text);
    EXPECT_EQ(Settings.showScreens, 0);
    EXPECT_EQ(Settings.showIcons, 1);
    EXPECT_EQ(Settings.showQuit, 0);
    EXPECT_EQ(Settings.stack, 5002);
}

TEST_F(ReaderTest, NulBytesEndALineEarlyWithoutHarm) {
    using namespace std::string_literals;
    Load("Time=On\0Memory=RGB\n"s + "\0Show Quit=Off\n"s + "LOGO=a\0b\n"s + "Bar size=Small\n"s);
    EXPECT_EQ(Settings.time, 1);
    EXPECT_EQ(Settings.memory, 1);
    EXPECT_EQ(Settings.showQuit, 1);
    EXPECT_EQ(Logo(), "a");
    EXPECT_EQ(Settings.barSize, 1);

    ResetSettings();
    Load(std::string(3000, '\0'));
    ExpectSettingsOfAMissingFile();
}

} // namespace

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

// Another program's hold on a host file, as the host's volumes see one: an open file
// description's lock, shared for reading or sole for writing.
int HoldFile(const fs::path &file, bool writing) {
    int fd = open(file.c_str(), writing ? O_RDWR : O_RDONLY);
    struct flock lock = {};
    lock.l_type = writing ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
    return fd;
}

// A child that holds the file for writing for the given milliseconds, then lets it go after
// running the step; the parent goes on once the hold is taken.
pid_t HoldInAChild(const fs::path &file, int millis, void (*then)(const fs::path &)) {
    const fs::path taken = file.string() + ".taken";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int fd = HoldFile(file, true);
        TempRoot::Write(taken, "");
        usleep(static_cast<useconds_t>(millis) * 1000);
        if (then != nullptr) {
            then(file);
        }
        close(fd);
        _exit(0);
    }
    while (!fs::exists(taken)) {
        usleep(1000);
    }
    fs::remove(taken);
    return child;
}

// A file another program holds for writing is waited for, not taken for one that cannot be read
// nor for a missing one; held past the wait, it is one that cannot be read, in use.
TEST_F(ReaderTest, AFileHeldForWritingIsWaitedForAndThenSaidToBeInUse) {
    Load("Stack=4096\n");
    ResetSettings();
    pid_t child = HoldInAChild(root.livePrefs(), 600, nullptr);
    EXPECT_EQ(LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs"), 1);
    EXPECT_EQ(Settings.stack, 4096);
    waitpid(child, nullptr, 0);

    ResetSettings();
    child = HoldInAChild(root.livePrefs(), 4000, nullptr);
    EXPECT_EQ(LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs"), 0);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_STREQ(SettingsErrorText(EBUSY, 0), "object in use");
    EXPECT_EQ(Settings.stack, 30000);
    waitpid(child, nullptr, 0);
}

// While a save is under way (it holds its temporary) and the file is missing, the reader waits
// for the save to put it in place, however many looks that takes, and reads the new file; a
// temporary no one holds is no save under way, and costs the reading no wait.
TEST_F(ReaderTest, AMissingFileIsWaitedForWhileASaveIsUnderWay) {
    const fs::path temporary = root.livePrefs().string() + ".new";
    TempRoot::Write(temporary, "Time=On\nStack=4096\n");
    pid_t child = HoldInAChild(temporary, 2000, [](const fs::path &held) {
        fs::path file = held.string().substr(0, held.string().size() - 4);
        fs::rename(held, file);
    });
    EXPECT_EQ(LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs"), 1);
    EXPECT_EQ(Settings.stack, 4096);
    waitpid(child, nullptr, 0);

    ResetSettings();
    fs::remove(root.livePrefs());
    TempRoot::Write(temporary, "Time=On\nStack=4096\n");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs"), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ExpectSettingsOfAMissingFile();
}

// What stands under the name and cannot be read is said (0 and why), whatever stands beside it:
// the backup never stands in for it.
TEST_F(ReaderTest, WhatCannotBeReadIsSaidAndTheBackupNeverStandsIn) {
    const fs::path file = root.livePrefs();
    TempRoot::Write(file.string() + ".bak", "Stack=7777\n");
    struct Row {
        const char *name;
        void (*make)(const fs::path &);
        int error;
    } const rows[] = {
        {"a file no one may read",
         [](const fs::path &p) {
             TempRoot::Write(p, "Stack=1\n");
             fs::permissions(p, fs::perms::none);
         },
         EACCES},
        {"a file only its owner may write",
         [](const fs::path &p) {
             TempRoot::Write(p, "Stack=1\n");
             fs::permissions(p, fs::perms(0200));
         },
         EACCES},
        {"a drawer", [](const fs::path &p) { fs::create_directories(p / "inside"); }, EISDIR},
        {"a FIFO", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, ENXIO},
        {"a link to nothing", [](const fs::path &p) { fs::create_symlink("nothing", p); }, ENOENT},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ResetSettings();
        fs::remove_all(file);
        row.make(file);
        EXPECT_EQ(LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs"), 0);
        EXPECT_EQ(errno, row.error);
        EXPECT_EQ(Settings.stack, 30000);
    }
}

} // namespace
