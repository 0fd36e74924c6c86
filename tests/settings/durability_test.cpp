// What a save hands to the disk, seen at the fsync system call itself: this test's link wraps
// fsync, so each call is recorded with what the descriptor holds at that moment. A file's data
// must be synced before the file takes the settings file's name, and the drawer once the file
// has taken it, so that a power cut at any moment finds the old file or the new one (or the new
// one whole beside the old one moved aside, which the next start puts right), and after the save
// the new one. What a save removes needs no sync: a leftover that a power cut brings back beside
// a whole file is taken away by the next save or start.
#include "settings/settings.h"
#include "tests/settings/settings_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

// One fsync: of a drawer, the file its entry of the settings file's name then led to; of a file,
// its bytes and whether it already stood under the settings file's name.
struct Sync {
    bool drawer = false;
    ino_t namedFile = 0;
    std::string bytes;
    bool named = false;
};
std::vector<Sync> Syncs;
fs::path Watched; // the settings file whose drawer and temporaries are watched

// The bytes of the file open on fd, which may be open for writing only.
std::string BytesOf(int fd) {
    std::string bytes;
    int reading = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY);
    char buffer[4096];
    ssize_t got;
    while (reading >= 0 && (got = read(reading, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(got));
    }
    if (reading >= 0) {
        close(reading);
    }
    return bytes;
}

} // namespace

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd) {
    struct stat status = {};
    if (!Watched.empty() && fstat(fd, &status) == 0) {
        Sync sync;
        struct stat named = {};
        bool standing = stat(Watched.c_str(), &named) == 0;
        sync.drawer = S_ISDIR(status.st_mode);
        if (sync.drawer) {
            sync.namedFile = standing ? named.st_ino : 0;
        } else {
            sync.bytes = BytesOf(fd);
            sync.named = standing && named.st_ino == status.st_ino;
        }
        Syncs.push_back(sync);
    }
    return __real_fsync(fd);
}

namespace {

class DurabilityTest : public SettingsFileTest {
protected:
    void TearDown() override {
        Watched.clear();
        unsetenv("AMIGA_HOST_RENAME");
        SettingsFileTest::TearDown();
    }
};

// Under either rename, over an old file, with a stale backup and a temporary a killed save left.
TEST_F(DurabilityTest, TheFileIsSyncedBeforeItTakesTheNameAndTheDrawerAfterIt) {
    for (const char *rename : {"platform", "posix"}) {
        SCOPED_TRACE(rename);
        setenv("AMIGA_HOST_RENAME", rename, 1);
        const fs::path drawer = root.livePrefs().parent_path();
        fs::remove_all(drawer);
        fs::create_directories(drawer);
        TempRoot::Write(root.livePrefs(), "Time=On\n");
        TempRoot::Write(root.livePrefs().string() + ".bak", "Memory=RGB\n");
        TempRoot::Write(drawer / "BrindmarkSetup.prefs.3.new", "Time=On\nBar");
        Watched = root.livePrefs();
        Syncs.clear();
        ASSERT_EQ(WriteSettings(LiveSettings), 1);
        Watched.clear();
        const std::string written = TempRoot::Read(root.livePrefs());
        struct stat placed = {};
        ASSERT_EQ(stat(root.livePrefs().c_str(), &placed), 0);

        auto file = std::find_if(Syncs.begin(), Syncs.end(), [&](const Sync &sync) {
            return !sync.drawer && sync.bytes == written;
        });
        ASSERT_NE(file, Syncs.end()) << "the new file's data was never synced";
        EXPECT_FALSE(file->named) << "the file took the name before its data was synced";
        auto named = std::find_if(file, Syncs.end(), [&](const Sync &sync) {
            return sync.drawer && sync.namedFile == placed.st_ino;
        });
        EXPECT_NE(named, Syncs.end()) << "the drawer was not synced once the file took the name";
    }
}

} // namespace
