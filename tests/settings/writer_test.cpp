// WriteSettings into a temporary host root: the exact file, the two destinations, and saves that
// fail without losing the file that was there.
#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/default_settings.h"

#include <algorithm>
#include <cstdint>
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

TEST_F(WriterTest, ALineBreakInTheLogoPathAddsNoLine) {
    Settings.logoPath = HeapText("gfx/logo.jpg\nMemory=RGB\nStack=1");
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    std::vector<std::string> lines = Lines(Live());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[5], "Logo=gfx/logo.jpg");

    ResetSettings();
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    EXPECT_STREQ(Settings.logoPath, "gfx/logo.jpg");
    EXPECT_EQ(Settings.memory, 1);
    EXPECT_EQ(Settings.stack, 30000);
}

TEST_F(WriterTest, ANewFileReplacesAllOfTheOldOne) {
    TempRoot::Write(root.livePrefs(), std::string(5000, 'o') + "\nMemory=RGB\n");
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(Live(), FileWithoutLogo);
    EXPECT_EQ(Entries(root.livePrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"});
}

TEST_F(WriterTest, AFullVolumeKeepsTheOldFileAndSaysWhichFailed) {
    const std::string old = "Time=On\nMemory=RGB\n";
    TempRoot::Write(root.persistentPrefs(), old);
    setenv("AMIGA_HOST_FAIL", "DiskFull", 1);
    testing::internal::CaptureStdout();
    int32_t result = WriteSettings(PersistentSettings);
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs\n");
    EXPECT_EQ(TempRoot::Read(root.persistentPrefs()), old);
    EXPECT_EQ(Entries(root.persistentPrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"});
}

TEST_F(WriterTest, AMissingDirectoryIsNotCreatedAndTheOtherCopyIsStillWritten) {
    std::filesystem::remove_all(root.persistentPrefs().parent_path());
    testing::internal::CaptureStdout();
    int32_t persistent = WriteSettings(PersistentSettings);
    int32_t live = WriteSettings(LiveSettings);
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(persistent, 0);
    EXPECT_EQ(live, 1);
    EXPECT_EQ(out, "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs\n");
    EXPECT_FALSE(std::filesystem::exists(root.persistentPrefs().parent_path()));
    EXPECT_EQ(Live(), FileWithoutLogo);
}

// A C library that will not rename onto an existing name (AMIGA_HOST_FAIL=Rename...): the old
// file makes way for the new one. Each case runs in a child, whose rename count starts at zero.
TEST_F(WriterTest, ARefusedRenameStillPutsTheNewFileInPlace) {
    struct Row {
        const char *failures;
        const char *old; // nullptr: no old file
        int32_t result;
        std::optional<std::string> file;
        std::optional<std::string> temporary;
        const char *said;
    } const rows[] = {
        // Refused once: the old file goes, the second rename puts the new one in place.
        {"Rename:1", "Time=On\n", 1, FileWithoutLogo, std::nullopt, ""},
        // Nothing to make way: the rename failed for another reason and nothing is kept.
        {"Rename:1", nullptr, 0, std::nullopt, std::nullopt,
         "Could not write ENV:Brindmark/BrindmarkSetup.prefs\n"},
        // Refused every time: the temporary is the only complete copy left, so it stays, and the
        // message says where the new settings are.
        {"Rename", "Time=On\n", 0, std::nullopt, FileWithoutLogo,
         "Could not write ENV:Brindmark/BrindmarkSetup.prefs; the new settings are in "
         "ENV:Brindmark/BrindmarkSetup.prefs.new\n"},
    };
    std::filesystem::path said = root.path() / "said.txt";
    std::filesystem::path temporary = root.livePrefs().string() + ".new";
    auto contents = [](const std::filesystem::path &file) -> std::optional<std::string> {
        return std::filesystem::exists(file) ? std::optional(TempRoot::Read(file)) : std::nullopt;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.failures) + (row.old ? " over an old file" : ""));
        std::filesystem::remove(root.livePrefs());
        std::filesystem::remove(temporary);
        if (row.old) {
            TempRoot::Write(root.livePrefs(), row.old);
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
        EXPECT_EQ(contents(temporary), row.temporary);
        EXPECT_EQ(TempRoot::Read(said), row.said);
    }
}

} // namespace
