// WriteSettings into a temporary host root: the exact file, the two destinations, and saves that
// fail without losing the file that was there.
#include "host/clib.h"
#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/default_settings.h"
#include "tests/support/settings_record.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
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

// A process that reads the live copy as the editor does at its start, over and over until the
// file "stop" stands in the root: every reading must be one writer's whole record, its stack and
// logo together.
pid_t StartReader(const fs::path &root, const std::string logos[], const int32_t stacks[],
                  int writers) {
    pid_t reader = fork();
    if (reader != 0) {
        return reader;
    }
    long readings = 0;
    while (!fs::exists(root / "stop")) {
        ResetSettings();
        LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
        bool whole = false;
        for (int w = 0; w < writers; ++w) {
            whole = whole || (Settings.stack == stacks[w] && Settings.logoPath != nullptr &&
                              Settings.logoPath == logos[w]);
        }
        if (!whole) {
            TempRoot::Write(root / "seen",
                            "stack " + std::to_string(Settings.stack) + ", logo " +
                                (Settings.logoPath != nullptr ? Settings.logoPath : "none"));
            _exit(1);
        }
        ++readings;
    }
    _exit(readings > 10 ? 0 : 2);
}

// Stops the reader and checks that it read often, and never anything but a whole record.
void StopReader(const fs::path &root, pid_t reader) {
    TempRoot::Write(root / "stop", "");
    int status = 0;
    waitpid(reader, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1)
        << "a reading was no writer's record: " << TempRoot::Read(root / "seen").substr(0, 40);
    EXPECT_NE(WEXITSTATUS(status), 2) << "the reader hardly read";
}

// Whether the volumes' rename replaces a name (AMIGA_HOST_RENAME=posix) or, as the platform's,
// never does; the suite runs under both.
bool RenameReplaces() {
    const char *setting = std::getenv("AMIGA_HOST_RENAME");
    return setting != nullptr && std::string(setting) == "posix";
}

// The temporary a write makes and holds beside the file, as it stands in the drawer.
const char TemporaryName[] = "BrindmarkSetup.prefs.new";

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
        EXPECT_EQ(testing_support::SettingsDifferences(Settings, written), "");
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

// Once WriteSettings returns, the new file is on the disk: the temporary is flushed to the disk
// while the write still holds it, before it takes the name, and the drawer is synced after each
// rename into it. Under the platform's rename the old file is moved aside first and goes once the
// new one is let go; that removal needs no sync.
TEST_F(WriterTest, TheNewFileIsOnTheDiskBeforeItTakesTheName) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    host::StartFileCallRecord();
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    const std::string temporary = std::string("ENV:Brindmark/") + TemporaryName;
    const std::string file = "ENV:Brindmark/BrindmarkSetup.prefs";
    const std::string backup = file + ".bak";
    std::vector<std::string> expected = {"fopen " + temporary + " wx", "fsync " + temporary};
    if (RenameReplaces()) {
        expected.insert(expected.end(), {"rename " + temporary + " " + file, "fsync ENV:Brindmark",
                                         "fclose " + temporary});
    } else {
        expected.insert(expected.end(), {"rename " + temporary + " " + file + " failed",
                                         "rename " + file + " " + backup, "fsync ENV:Brindmark",
                                         "rename " + temporary + " " + file, "fsync ENV:Brindmark",
                                         "fclose " + temporary, "remove " + backup});
    }
    EXPECT_EQ(host::FileCalls(), expected);
    EXPECT_EQ(Entries(root.livePrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"});
}

// What a write cut short leaves, in every state only a crash leaves, and what earlier versions
// writes left: a temporary whole or cut, beside the file or with none, temporaries of the earlier
// namings, a stale backup beside the file, or one alone. The next write is never blocked, puts
// the new file in place and leaves nothing else in the drawer.
TEST_F(WriterTest, WhatAWriteCutShortLeavesNeverBlocksTheNext) {
    const fs::path drawer = root.livePrefs().parent_path();
    const fs::path backup = root.livePrefs().string() + ".bak";
    const std::string cut = "Time=On\nBar si";
    struct Row {
        const char *name;
        std::optional<std::string> file;
        std::optional<std::string> backup;
        std::vector<std::pair<std::string, std::string>> temporaries; // name, contents
    } const rows[] = {
        {"a cut temporary beside the file", "Time=On\n", std::nullopt, {{TemporaryName, cut}}},
        {"a whole temporary beside the file",
         "Time=On\n",
         std::nullopt,
         {{TemporaryName, FileWithoutLogo}}},
        {"a temporary beside no file", std::nullopt, std::nullopt, {{TemporaryName, cut}}},
        {"a temporary of the slot naming",
         "Time=On\n",
         std::nullopt,
         {{"BrindmarkSetup.prefs.5.new", cut}}},
        {"temporaries of the process naming",
         "Time=On\n",
         std::nullopt,
         {{"BrindmarkSetup.prefs.31337.2.new", cut}, {"BrindmarkSetup.prefs.7.12.new", cut}}},
        {"a stale backup beside the file", "Time=On\n", "Memory=RGB\n", {}},
        {"the old file alone under the backup name", std::nullopt, "Time=On\n", {}},
        {"the old file aside and the whole temporary",
         std::nullopt,
         "Time=On\n",
         {{TemporaryName, FileWithoutLogo}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(drawer);
        fs::create_directories(drawer);
        if (row.file) {
            TempRoot::Write(root.livePrefs(), *row.file);
        }
        if (row.backup) {
            TempRoot::Write(backup, *row.backup);
        }
        for (const auto &[name, contents] : row.temporaries) {
            TempRoot::Write(drawer / name, contents);
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(WriteSettings(LiveSettings), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(Live(), FileWithoutLogo);
        EXPECT_EQ(Entries(drawer), std::vector<std::string>{"BrindmarkSetup.prefs"});
    }
}

// Only a file is replaced: a drawer, a FIFO or a socket in the file's place fails the write with
// its reason and stays as it was, and nothing is left beside it.
TEST_F(WriterTest, WhatIsNoFileInTheFilesPlaceFailsTheWriteAndStays) {
    const fs::path drawer = root.livePrefs().parent_path();
    struct Row {
        const char *name;
        void (*make)(const fs::path &);
        int error;
    } const rows[] = {
        {"a drawer",
         [](const fs::path &p) {
             fs::create_directories(p);
             TempRoot::Write(p / "inside", "x");
         },
         EISDIR},
        {"a FIFO", [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, ENXIO},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(drawer);
        fs::create_directories(drawer);
        row.make(root.livePrefs());
        const auto type = fs::symlink_status(root.livePrefs()).type();
        testing::internal::CaptureStdout();
        EXPECT_EQ(WriteSettings(LiveSettings), 0);
        int error = errno;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(out, "Could not write ENV:Brindmark/BrindmarkSetup.prefs: " +
                           std::string(std::strerror(row.error)) + "\n");
        EXPECT_EQ(fs::symlink_status(root.livePrefs()).type(), type);
        EXPECT_EQ(Entries(drawer), std::vector<std::string>{"BrindmarkSetup.prefs"});
    }
}

// A drawer that links out of its volume names nothing there: the write fails as for a missing
// drawer, and nothing is written where the link points.
TEST_F(WriterTest, ADrawerLinkedOutOfItsVolumeIsNotWrittenThrough) {
    const fs::path outside = root.path() / "outside";
    fs::create_directories(outside);
    fs::remove_all(root.persistentPrefs().parent_path());
    fs::create_symlink(outside, root.persistentPrefs().parent_path());
    testing::internal::CaptureStdout();
    EXPECT_EQ(WriteSettings(PersistentSettings), 0);
    int error = errno;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(Entries(outside), std::vector<std::string>{});
}

// A write keeps the file's protection: a private file stays private, one only its owner may
// write (and not read) stays so, one anyone may write stays so; a new file gets the usual
// protection. A file whose protection forbids writing is not replaced, whoever runs the editor:
// the write fails and says so, and the file keeps its bytes and its protection.
TEST_F(WriterTest, TheNewFileKeepsTheOldOnesProtectionAndAProtectedOneIsNotReplaced) {
    const mode_t mask = umask(022);
    const std::string old = "Time=On\n";
    const std::string protectedFile =
        "Could not write ENV:Brindmark/BrindmarkSetup.prefs: file is write protected\n";
    struct Row {
        mode_t mode;
        bool replaced;
    } const rows[] = {{0600, true},  {0640, true},  {0666, true},  {0200, true},  {0220, true},
                      {0400, false}, {0444, false}, {0555, false}, {0000, false}, {0040, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.mode));
        fs::remove(root.livePrefs());
        TempRoot::Write(root.livePrefs(), old);
        fs::permissions(root.livePrefs(), fs::perms(row.mode));
        testing::internal::CaptureStdout();
        errno = 0;
        int32_t result = WriteSettings(LiveSettings);
        int error = errno;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, row.replaced ? 1 : 0);
        EXPECT_EQ(error, row.replaced ? 0 : EACCES);
        EXPECT_EQ(out, row.replaced ? "" : protectedFile);
        EXPECT_EQ(fs::status(root.livePrefs()).permissions(), fs::perms(row.mode));
        EXPECT_EQ(Live(), row.replaced ? FileWithoutLogo : old);
        EXPECT_EQ(Entries(root.livePrefs().parent_path()),
                  std::vector<std::string>{"BrindmarkSetup.prefs"});
    }
    fs::remove(root.livePrefs());
    EXPECT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(fs::status(root.livePrefs()).permissions(), fs::perms(0644));
    umask(mask);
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
// it as the editor does at its start: one writes while the other waits for its temporary, and the
// reader waits while a write is under way, so every reading is one whole record or the other,
// never the defaults of a missing file, and no write is refused for the other's sake.
TEST_F(WriterTest, TwoWritersAtOnceNeverMixTheirFiles) {
    const int Rounds = 400;
    const std::string logos[2] = {std::string(900, 'a'), std::string(300, 'b')};
    const int32_t stacks[2] = {4096, 65536};
    ResetSettings();
    Settings.logoPath = HeapText(logos[0]);
    Settings.stack = stacks[0];
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    std::fflush(nullptr);

    pid_t reader = StartReader(root.path(), logos, stacks, 2);
    const fs::path failures[2] = {root.path() / "failed-0", root.path() / "failed-1"};
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            if (std::freopen(failures[w].c_str(), "w", stdout) == nullptr) {
                _exit(99);
            }
            ResetSettings();
            Settings.logoPath = HeapText(logos[w]);
            Settings.stack = stacks[w];
            int failed = 0;
            for (int round = 0; round < Rounds; ++round) {
                failed += WriteSettings(LiveSettings) != 1;
            }
            std::fflush(nullptr);
            _exit(failed == 0 ? 0 : 1);
        }
    }
    for (int w = 0; w < 2; ++w) {
        int status = 0;
        waitpid(writers[w], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a write was refused: " << TempRoot::Read(failures[w]).substr(0, 200);
        // Each failed write named the file and the reason.
        std::string said = TempRoot::Read(failures[w]);
        for (size_t start = 0, end; (end = said.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = said.substr(start, end - start);
            EXPECT_EQ(line.rfind("Could not write ENV:Brindmark/BrindmarkSetup.prefs: ", 0), 0u)
                << line;
        }
    }
    StopReader(root.path(), reader);
    // A backup the reader held at the moment of its removal stays; the next write takes it away.
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(Entries(root.livePrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"})
        << "a temporary or a backup was left behind";
}

// Another program's hold on a host file, as the host's volumes see one: a shared lock of an open
// file description, held for as long as the descriptor is open.
int HoldForReading(const fs::path &file) {
    int fd = open(file.c_str(), O_RDONLY);
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    EXPECT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
    return fd;
}

// A program that keeps the settings file open (the start bar reading it): the first save puts
// the new file in place all the same; under the platform's rename the old file it holds stays
// under the backup name, which is never read, and keeps the next save from moving the file aside
// until the wait is over: that save fails and says the file is in use. A user who deletes the
// file then gets the start values, not the stale backup's. Once the hold goes, so does the backup.
TEST_F(WriterTest, AFileAnotherProgramHoldsIsNamedSoAndItsStaleBackupNeverComesBack) {
    const fs::path backup = root.livePrefs().string() + ".bak";
    TempRoot::Write(root.livePrefs(), "Time=On\nStack=1111\n");
    int held = HoldForReading(root.livePrefs());
    Settings.stack = 2222;
    testing::internal::CaptureStdout();
    EXPECT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(fs::exists(backup), !RenameReplaces());

    ResetSettings();
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    EXPECT_EQ(Settings.stack, 2222);

    Settings.stack = 3333;
    testing::internal::CaptureStdout();
    errno = 0;
    int32_t second = WriteSettings(LiveSettings);
    int error = errno;
    std::string out = testing::internal::GetCapturedStdout();
    if (RenameReplaces()) {
        EXPECT_EQ(second, 1);
        EXPECT_EQ(out, "");
    } else {
        EXPECT_EQ(second, 0);
        EXPECT_EQ(error, EBUSY);
        EXPECT_EQ(out, "Could not write ENV:Brindmark/BrindmarkSetup.prefs: object in use\n");
        ResetSettings();
        LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
        EXPECT_EQ(Settings.stack, 2222) << "the failed save lost the file";
    }

    fs::remove(root.livePrefs());
    RepairSettingsFile(LiveSettings);
    ResetSettings();
    EXPECT_EQ(LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs"), 1);
    EXPECT_EQ(Settings.stack, 30000) << "a stale backup came back";

    close(held);
    RepairSettingsFile(LiveSettings);
    EXPECT_EQ(Entries(root.livePrefs().parent_path()), std::vector<std::string>{});
    EXPECT_EQ(WriteSettings(LiveSettings), 1);
    EXPECT_EQ(Entries(root.livePrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"});
}

// Several processes saving the live copy at once, round after round, some of them killed in the
// middle of a save, while another reads it as the editor does at its start. No reading ever
// finds no settings or anything but one writer's whole record, no save that runs to its end is
// refused for another's sake, and after the next start's repair the file stands whole, alone.
TEST_F(WriterTest, SeveralWritersSomeKilledAndAReaderAtOnce) {
    const int Writers = 3;
    const int Rounds = 150;
    const std::string logos[Writers] = {std::string(900, 'a'), std::string(300, 'b'), "c"};
    const int32_t stacks[Writers] = {4096, 65536, 8192};
    ResetSettings();
    Settings.logoPath = HeapText(logos[0]);
    Settings.stack = stacks[0];
    ASSERT_EQ(WriteSettings(LiveSettings), 1);
    std::fflush(nullptr);

    pid_t reader = StartReader(root.path(), logos, stacks, Writers);
    pid_t writers[Writers];
    for (int w = 0; w < Writers; ++w) {
        const fs::path said = root.path() / ("said-" + std::to_string(w));
        writers[w] = fork();
        if (writers[w] == 0) {
            if (std::freopen(said.c_str(), "w", stdout) == nullptr) {
                _exit(99);
            }
            ResetSettings();
            Settings.logoPath = HeapText(logos[w]);
            Settings.stack = stacks[w];
            int failed = 0;
            for (int round = 0; round < Rounds; ++round) {
                std::fflush(nullptr);
                pid_t save = fork();
                if (save == 0) {
                    int32_t written = WriteSettings(LiveSettings);
                    std::fflush(nullptr);
                    _exit(written == 1 ? 0 : 1);
                }
                // Every third save of the second writer is killed a moment after it starts.
                if (w == 1 && round % 3 == 0) {
                    usleep(static_cast<useconds_t>(round % 7) * 300);
                    kill(save, SIGKILL);
                }
                int status = 0;
                waitpid(save, &status, 0);
                failed += WIFEXITED(status) && WEXITSTATUS(status) != 0;
            }
            std::fflush(nullptr);
            _exit(failed);
        }
    }
    for (int w = 0; w < Writers; ++w) {
        int status = 0;
        waitpid(writers[w], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "writer " << w << ": " << WEXITSTATUS(status) << " saves refused: "
            << TempRoot::Read(root.path() / ("said-" + std::to_string(w))).substr(0, 200);
    }
    StopReader(root.path(), reader);
    RepairSettingsFile(LiveSettings);
    EXPECT_EQ(Entries(root.livePrefs().parent_path()),
              std::vector<std::string>{"BrindmarkSetup.prefs"});
    ResetSettings();
    LoadSettings("ENV:Brindmark/BrindmarkSetup.prefs");
    EXPECT_TRUE(Settings.stack == stacks[0] || Settings.stack == stacks[1] ||
                Settings.stack == stacks[2]);
}

// Renames refused on top of what the rename itself refuses (AMIGA_HOST_FAIL=Rename...): the old
// file is moved aside to the backup name, the new one put in its place, and the old one put back
// when that fails; a refused step starts the write over, a few times. The name never lacks a
// whole file, and nothing else is left. Each case runs in a child, whose rename count starts at
// zero. The renames of one write over a file, under the platform's rename: 1 the new file onto
// the name (refused, the name is taken), 2 the old one aside, 3 the new one onto the free name,
// then, when one was refused, 4 the old one back and so on; under POSIX's, 1 replaces the file.
TEST_F(WriterTest, ARefusedRenameNeverLeavesTheNameWithoutAWholeFile) {
    const std::string old = "Time=On\nStack=7777\n";
    const std::string refused = "Could not write ENV:Brindmark/BrindmarkSetup.prefs: File exists\n";
    struct Row {
        const char *failures;
        bool replaces; // the rename the row is for
        bool oldThere;
        int32_t result;
        std::optional<std::string> file;
        std::string said;
    } const rows[] = {
        {"Rename:1", false, true, 1, FileWithoutLogo, ""},
        {"Rename:2", false, true, 1, FileWithoutLogo, ""},
        {"Rename:3", false, true, 1, FileWithoutLogo, ""},
        {"Rename:3,Rename:4", false, true, 1, FileWithoutLogo, ""},
        {"Rename", false, true, 0, old, refused},
        {"Rename:1", false, false, 1, FileWithoutLogo, ""},
        {"Rename", false, false, 0, std::nullopt, refused},
        {"Rename:1", true, true, 1, FileWithoutLogo, ""},
        {"Rename:1,Rename:2", true, true, 1, FileWithoutLogo, ""},
        {"Rename:1,Rename:3", true, true, 1, FileWithoutLogo, ""},
        {"Rename:1,Rename:3,Rename:4", true, true, 1, FileWithoutLogo, ""},
        {"Rename", true, true, 0, old, refused},
        {"Rename", true, false, 0, std::nullopt, refused},
    };
    std::filesystem::path said = root.path() / "said.txt";
    auto contents = [](const std::filesystem::path &file) -> std::optional<std::string> {
        return std::filesystem::exists(file) ? std::optional(TempRoot::Read(file)) : std::nullopt;
    };
    for (const Row &row : rows) {
        if (row.replaces != RenameReplaces()) {
            continue;
        }
        SCOPED_TRACE(std::string(row.failures) + (row.oldThere ? " over an old file" : ""));
        std::filesystem::remove_all(root.livePrefs().parent_path());
        std::filesystem::create_directories(root.livePrefs().parent_path());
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
        EXPECT_EQ(TempRoot::Read(said), row.said);
        std::vector<std::string> expected;
        if (row.file) {
            expected.push_back("BrindmarkSetup.prefs");
        }
        EXPECT_EQ(Entries(root.livePrefs().parent_path()), expected)
            << "a temporary or a backup was left behind";
    }
}

} // namespace
