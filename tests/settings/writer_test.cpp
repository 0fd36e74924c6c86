// WriteSettings into a temporary host root: the exact file, the two destinations, and saves that
// fail without losing the file that was there.
#include "host/clib.h"
#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/default_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::DefaultSettingsFile;
using testing_support::TempRoot;

const char FileWithoutLogo[] = "Time=On\n"
                               "Bar size=Large\n"
                               "Memory=Classic\n"
                               "Show screens=On\n"
                               ";------------------------------------------\n"
                               "Show Icons=Off\n"
                               "Only Icons=Only Icons\n"
                               "Auto Close=When you select\n"
                               "Show Quit=On\n"
                               "Open Delay=0\n"
                               "Close Delay=0\n"
                               ";------------------------------------------\n"
                               "Stack=30000\n";

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last newline";
    return lines;
}

// The names in a directory, to see that no half-written file stays behind.
std::vector<std::string> Entries(const std::filesystem::path &directory) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class WriterTest : public SettingsFileTest {
protected:
    void TearDown() override {
        unsetenv("AMIGA_HOST_FAIL");
        SettingsFileTest::TearDown();
    }

    std::string Live() const { return TempRoot::Read(root.livePrefs()); }
};

TEST_F(WriterTest, SettingsOfAMissingFileGiveTheExampleFile) {
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    EXPECT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(Live(), DefaultSettingsFile);
    EXPECT_EQ(Lines(Live()).size(), 15u);
}

TEST_F(WriterTest, WithoutALogoPathTheFileHas13Lines) {
    EXPECT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(Live(), FileWithoutLogo);
    EXPECT_EQ(Lines(Live()).size(), 13u);
}

TEST_F(WriterTest, EachDestinationWritesItsOwnDirectoryOnly) {
    EXPECT_EQ(WriteSettings(PersistentSettings), 1);
    EXPECT_EQ(TempRoot::Read(root.persistentPrefs()), FileWithoutLogo);
    EXPECT_FALSE(std::filesystem::exists(root.livePrefs()));

    std::filesystem::remove(root.persistentPrefs());
    EXPECT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(Live(), FileWithoutLogo);
    EXPECT_FALSE(std::filesystem::exists(root.persistentPrefs()));

    EXPECT_STREQ(SettingsDirectories[PersistentSettings], "ENVARC:Brindmark/");
    EXPECT_STREQ(SettingsDirectories[LiveSettings], "ENV:Brindmark/");
    EXPECT_STREQ(SettingsFileName, "BrindmarkSetup.prefs");
}

TEST_F(WriterTest, ValuesAreWrittenAsLabelsAndSignedDecimals) {
    using Field = int32_t SettingsRecord::*;
    struct Case {
        Field field;
        int32_t value;
        const char *line;
    };
    const Case cases[] = {
        {&SettingsRecord::onlyIcons, 0, "Only Icons=All files"},
        {&SettingsRecord::onlyIcons, 1, "Only Icons=Only Icons"},
        {&SettingsRecord::autoClose, 0, "Auto Close=Never"},
        {&SettingsRecord::memory, 0, "Memory=Off"},
        {&SettingsRecord::memory, 2, "Memory=RGB"},
        {&SettingsRecord::barSize, 1, "Bar size=Small"},
        {&SettingsRecord::time, 0, "Time=Off"},
        {&SettingsRecord::showScreens, 0, "Show screens=Off"},
        {&SettingsRecord::showIcons, 1, "Show Icons=On"},
        {&SettingsRecord::showQuit, 0, "Show Quit=Off"},
        {&SettingsRecord::closeDelay, -5, "Close Delay=-5"},
        {&SettingsRecord::openDelay, 50, "Open Delay=50"},
        {&SettingsRecord::stack, INT32_MIN, "Stack=-2147483648"},
        {&SettingsRecord::stack, INT32_MAX, "Stack=2147483647"},
    };
    for (const Case &c : cases) {
        ResetSettings();
        Settings.*c.field = c.value;
        ASSERT_EQ(WriteSettings(LiveSettings), 1);
        std::vector<std::string> lines = Lines(Live());
        EXPECT_EQ(lines.size(), 13u) << c.line;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    }
}

TEST_F(WriterTest, AnEmptyLogoPathIsStillWritten) {
    Settings.logoPath = HeapText("");
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    std::vector<std::string> lines = Lines(Live());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[4], ";------------------------------------------");
    EXPECT_EQ(lines[5], "Logo=");
}

TEST_F(WriterTest, WhatIsWrittenReadsBackToTheSameRecord) {
    const std::string paths[] = {"Work:Pics/a=b.png", "gfx/logo.jpg\r", "", std::string(994, 'l')};
    for (const std::string &path : paths) {
        ResetSettings();
        Settings.logoPath = HeapText(path);
        Settings.openDelay = 35;
        Settings.closeDelay = -5;
        Settings.stack = 65536;
        Settings.barSize = 1;
        Settings.time = 1;
        Settings.memory = 2;
        Settings.showScreens = 0;
        Settings.showIcons = 1;
        Settings.onlyIcons = 0;
        Settings.autoClose = 0;
        Settings.showQuit = 0;
        const SettingsRecord written = Settings;
        ASSERT_EQ(WriteSettings(LiveSettings), 1);

        Settings = StartSettings;
        LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
        ASSERT_NE(Settings.logoPath, nullptr);
        EXPECT_EQ(Settings.logoPath, path);
        EXPECT_EQ(Settings.openDelay, written.openDelay);
        EXPECT_EQ(Settings.closeDelay, written.closeDelay);
        EXPECT_EQ(Settings.stack, written.stack);
        EXPECT_EQ(Settings.barSize, written.barSize);
        EXPECT_EQ(Settings.time, written.time);
        EXPECT_EQ(Settings.memory, written.memory);
        EXPECT_EQ(Settings.showScreens, written.showScreens);
        EXPECT_EQ(Settings.showIcons, written.showIcons);
        EXPECT_EQ(Settings.onlyIcons, written.onlyIcons);
        EXPECT_EQ(Settings.autoClose, written.autoClose);
        EXPECT_EQ(Settings.showQuit, written.showQuit);
        free(written.logoPath);
    }
}

TEST_F(WriterTest, LogoPathFitsWhatTheReaderTakesBackWhole) {
    struct Row {
        std::string path;
        int32_t fits;
    } const rows[] = {
        {"", 1},
        {"Work:Pics/logo.jpg", 1},
        {"gfx/logo.jpg\r", 1},
        {std::string(LogoPathMax, 'l'), 1},
        {std::string(LogoPathMax + 1, 'l'), 0},
        {std::string(3000, 'l'), 0},
        {"gfx/logo.jpg\nTime=On", 0},
        {"\n", 0},
    };
    EXPECT_EQ(LogoPathMax, 994);
    for (const Row &row : rows) {
        EXPECT_EQ(LogoPathFits(row.path.c_str()), row.fits) << row.path.size() << " characters";
    }
}

// A logo path whose line would read back as something else (cut, or with its rest taken for
// lines of their own) fails the write: the old file stays and nothing is left beside it.
TEST_F(WriterTest, ALogoPathItsLineCannotCarryFailsTheWriteAndKeepsTheOldFile) {
    struct Row {
        std::string path;
        int error;
    } const rows[] = {
        {std::string(LogoPathMax + 1, 'l'), ENAMETOOLONG},
        {std::string(990, 'd') + "/Time=On" + std::string(2000, 'x'), ENAMETOOLONG},
        {"gfx/logo.jpg\nMemory=RGB\nStack=1", EINVAL},
    };
    const std::string old = "Time=Off\nStack=7777\n";
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path.substr(0, 20));
        ResetSettings();
        TempRoot::Write(root.livePrefs(), old);
        Settings.logoPath = HeapText(row.path);
        Settings.time = 1;
        testing::internal::CaptureStdout();
        errno = 0;
        int32_t result = WriteSettings(LiveSettings);
        int error = errno;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(out, "Could not write ENV:Brindmark/BrindmarkSetup.prefs: " +
                           std::string(std::strerror(row.error)) + "\n");
        EXPECT_EQ(Live(), old);
        EXPECT_EQ(Entries(root.livePrefs().parent_path()),
                  std::vector<std::string>{"BrindmarkSetup.prefs"});
    }
}

TEST_F(WriterTest, ANewFileReplacesAllOfTheOldOne) {
    TempRoot::Write(root.livePrefs(), std::string(5000, 'o') + "\nMemory=RGB\n");
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(Live(), FileWithoutLogo);
    EXPECT_EQ(Entries(root.livePrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"});
}

// Once WriteSettings returns, the new file is on the disk: the temporary is synced before it is
// closed and renamed, and the drawer after the rename, so a power cut leaves no empty file.
TEST_F(WriterTest, TheNewFileIsOnTheDiskBeforeItTakesTheName) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    host::StartFileCallRecord();
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    std::vector<std::string> calls = host::FileCalls();
    ASSERT_FALSE(calls.empty());
    const std::string opened = calls[0];
    ASSERT_EQ(opened.rfind("fopen ENV:Brindmark/BrindmarkSetup.prefs.", 0), 0u) << opened;
    ASSERT_EQ(opened.substr(opened.size() - 3), " wx") << opened;
    const std::string temporary = opened.substr(6, opened.size() - 9);
    const std::vector<std::string> expected = {
        opened,
        "fsync " + temporary,
        "fclose " + temporary,
        "rename " + temporary + " ENV:Brindmark/BrindmarkSetup.prefs",
        "fsync ENV:Brindmark",
        "remove ENV:Brindmark/BrindmarkSetup.prefs.bak failed",
    };
    EXPECT_EQ(calls, expected);
}

// A full volume, and a disk that fails to flush the new file, keep the old file whole.
TEST_F(WriterTest, AFullVolumeKeepsTheOldFileAndSaysWhichFailed) {
    struct Row {
        const char *failure;
        int error;
    } const rows[] = {{"DiskFull", ENOSPC}, {"Fsync", EIO}};
    const std::string old = "Time=On\nMemory=RGB\n";
    for (const Row &row : rows) {
        SCOPED_TRACE(row.failure);
        TempRoot::Write(root.persistentPrefs(), old);
        setenv("AMIGA_HOST_FAIL", row.failure, 1);
        testing::internal::CaptureStdout();
        int32_t result = WriteSettings(PersistentSettings);
        int error = errno;
        std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(result, 0);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(out, "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs: " +
                           std::string(std::strerror(row.error)) + "\n");
        EXPECT_EQ(TempRoot::Read(root.persistentPrefs()), old);
        EXPECT_EQ(Entries(root.persistentPrefs().parent_path()),
                  std::vector<std::string>{"BrindmarkSetup.prefs"});
    }
}

TEST_F(WriterTest, AMissingDirectoryIsNotCreatedAndTheOtherCopyIsStillWritten) {
    std::filesystem::remove_all(root.persistentPrefs().parent_path());
    testing::internal::CaptureStdout();
    int32_t persistent = WriteSettings(PersistentSettings);
    int32_t live = WriteSettings(LiveSettings);
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(persistent, 0);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(out, "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs: No such file or "
                   "directory\n");
    EXPECT_FALSE(std::filesystem::exists(root.persistentPrefs().parent_path()));
    EXPECT_EQ(Live(), FileWithoutLogo);
}

// Two processes writing the live copy at the same moment, round after round, while a third reads
// it: each has a temporary of its own, so every reading is one whole record or the other.
TEST_F(WriterTest, TwoWritersAtOnceNeverMixTheirFiles) {
    const int Rounds = 400;
    auto fileOf = [](const std::string &logo, int32_t stack) {
        ResetSettings();
        Settings.logoPath = HeapText(logo);
        Settings.stack = stack;
        EXPECT_EQ(WriteSettings(LiveSettings), 1);
        return TempRoot::Read(std::filesystem::path(getenv("AMIGA_HOST_ROOT")) / "ENV" /
                              "Brindmark" / "BrindmarkSetup.prefs");
    };
    const std::string logos[2] = {std::string(900, 'a'), std::string(300, 'b')};
    const int32_t stacks[2] = {4096, 65536};
    const std::string files[2] = {fileOf(logos[1], stacks[1]), fileOf(logos[0], stacks[0])};
    std::fflush(nullptr);

    pid_t reader = fork();
    if (reader == 0) {
        std::filesystem::path stop = root.path() / "stop";
        long readings = 0;
        while (!std::filesystem::exists(stop)) {
            std::optional<std::string> text;
            if (std::filesystem::exists(root.livePrefs())) {
                text = TempRoot::Read(root.livePrefs());
            }
            if (text != files[0] && text != files[1]) {
                _exit(1);
            }
            ++readings;
        }
        _exit(readings > 10 ? 0 : 2);
    }
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            ResetSettings();
            Settings.logoPath = HeapText(logos[w]);
            Settings.stack = stacks[w];
            int failed = 0;
            for (int round = 0; round < Rounds; ++round) {
                failed += WriteSettings(LiveSettings) != 1;
            }
            _exit(failed == 0 ? 0 : 1);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    TempRoot::Write(root.path() / "stop", "");
    int status = 0;
    waitpid(reader, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "a reading was neither record";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the reader hardly read";
    EXPECT_EQ(Entries(root.livePrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"})
        << "a temporary was left behind";
}

// A C library that will not rename onto an existing name (AMIGA_HOST_FAIL=Rename...): the old
// file is moved aside to the backup name, the new one put in its place, and the old one put back
// when that fails. Each case runs in a child, whose rename count starts at zero. The renames of
// one write: 1 the new file onto the name, 2 the old one aside, 3 the new one onto the free
// name, 4 the old one back.
TEST_F(WriterTest, ARefusedRenameNeverLeavesTheNameWithoutAWholeFile) {
    const std::string old = "Time=On\nStack=7777\n";
    const std::string refused = "Could not write ENV:Brindmark/BrindmarkSetup.prefs: File exists\n";
    struct Row {
        const char *failures;
        bool oldThere;
        int32_t result;
        std::optional<std::string> file;
        std::optional<std::string> backup;
        std::string said;
    } const rows[] = {
        {"Rename:1", true, 1, FileWithoutLogo, std::nullopt, ""},
        {"Rename:2", true, 1, FileWithoutLogo, std::nullopt, ""},
        {"Rename:1,Rename:2", true, 0, old, std::nullopt, refused},
        {"Rename:1,Rename:3", true, 0, old, std::nullopt, refused},
        {"Rename", true, 0, old, std::nullopt, refused},
        // Both the new file and the way back refused: the old file waits under the backup name,
        // where the reader finds it.
        {"Rename:1,Rename:3,Rename:4", true, 0, std::nullopt, old, refused},
        // Nothing to move aside: the rename failed for another reason and nothing is kept.
        {"Rename:1", false, 0, std::nullopt, std::nullopt, refused},
    };
    std::filesystem::path said = root.path() / "said.txt";
    std::filesystem::path backup = root.livePrefs().string() + ".bak";
    auto contents = [](const std::filesystem::path &file) -> std::optional<std::string> {
        return std::filesystem::exists(file) ? std::optional(TempRoot::Read(file)) : std::nullopt;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.failures) + (row.oldThere ? " over an old file" : ""));
        std::filesystem::remove(root.livePrefs());
        std::filesystem::remove(backup);
        if (row.oldThere) {
            TempRoot::Write(root.livePrefs(), old);
        }
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            if (std::freopen(said.c_str(), "w", stdout) == nullptr) {
                _exit(99);
            }
            setenv("AMIGA_HOST_FAIL", row.failures, 1);
            int32_t result = WriteSettings(LiveSettings);
            std::fflush(nullptr);
            _exit(result);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), row.result);
        EXPECT_EQ(contents(root.livePrefs()), row.file);
        EXPECT_EQ(contents(backup), row.backup);
        EXPECT_EQ(TempRoot::Read(said), row.said);
        std::vector<std::string> expected;
        if (row.file) {
            expected.push_back("BrindmarkSetup.prefs");
        }
        if (row.backup) {
            expected.push_back("BrindmarkSetup.prefs.bak");
        }
        std::vector<std::string> entries = Entries(root.livePrefs().parent_path());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, expected) << "a temporary was left behind";
    }
}

} // namespace
