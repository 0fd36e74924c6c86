// The C library's file calls on volume paths, what a volume holds, and the injected
// failures of AMIGA_HOST_FAIL: the full volume, the crash at the Nth file operation and the
// refused rename.
#include "host/clib.h"
#include "tests/support/temp_root.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

class ClibTest : public testing::Test {
protected:
    void TearDown() override {
        unsetenv("AMIGA_HOST_FAIL");
        unsetenv("AMIGA_HOST_RENAME");
    }

    TempRoot root;
};

TEST_F(ClibTest, FopenReachesTheFileAVolumePathStandsFor) {
    FILE *file = std::fopen("env:BRINDMARK/New.prefs", "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fputs("Time=On\n", file), 1);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(TempRoot::Read(root.path() / "ENV" / "Brindmark" / "New.prefs"), "Time=On\n");

    file = std::fopen("ENV:brindmark/new.PREFS", "r");
    ASSERT_NE(file, nullptr);
    char line[16] = {};
    EXPECT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "Time=On\n");
    std::fclose(file);
}

TEST_F(ClibTest, PathsThatResolveToNothingFailWithENOENT) {
    TempRoot::Write(root.path() / "outside", "x");
    const char *paths[] = {"NoSuchVolume:x", "ENV:../outside", "ENV:/outside", ":x"};
    for (const char *path : paths) {
        errno = 0;
        EXPECT_EQ(std::fopen(path, "r"), nullptr) << path;
        EXPECT_EQ(errno, ENOENT) << path;
        errno = 0;
        EXPECT_EQ(std::fopen(path, "w"), nullptr) << path;
        EXPECT_EQ(errno, ENOENT) << path;
        errno = 0;
        EXPECT_EQ(std::remove(path), -1) << path;
        EXPECT_EQ(errno, ENOENT) << path;
        errno = 0;
        EXPECT_EQ(std::rename("ENV:Brindmark", path), -1) << path;
        EXPECT_EQ(errno, ENOENT) << path;
    }
    EXPECT_TRUE(fs::exists(root.path() / "outside"));
    EXPECT_TRUE(fs::exists(root.path() / "ENV" / "Brindmark"));
}

TEST_F(ClibTest, PathsWithoutAColonPassUnchanged) {
    fs::path hostFile = root.path() / "plain.txt";
    FILE *file = std::fopen(hostFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("plain", file);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(TempRoot::Read(hostFile), "plain");

    fs::path renamed = root.path() / "renamed.txt";
    EXPECT_EQ(std::rename(hostFile.c_str(), renamed.c_str()), 0);
    EXPECT_EQ(TempRoot::Read(renamed), "plain");
    EXPECT_EQ(std::remove(renamed.c_str()), 0);
    EXPECT_FALSE(fs::exists(renamed));
}

TEST_F(ClibTest, RemoveAndRenameWorkOnVolumePaths) {
    TempRoot::Write(root.path() / "ENV" / "Brindmark" / "New", "new");
    EXPECT_EQ(std::rename("env:brindmark/new", "ENV:Brindmark/BrindmarkSetup.prefs"), 0);
    EXPECT_EQ(TempRoot::Read(root.livePrefs()), "new");
    EXPECT_FALSE(fs::exists(root.path() / "ENV" / "Brindmark" / "New"));

    EXPECT_EQ(std::remove("ENV:Brindmark/BrindmarkSetup.prefs"), 0);
    EXPECT_FALSE(fs::exists(root.livePrefs()));
    errno = 0;
    EXPECT_EQ(std::remove("ENV:Brindmark/BrindmarkSetup.prefs"), -1);
    EXPECT_EQ(errno, ENOENT);
}

// The platform's rename refuses a name that is taken, in any letter case, and leaves both
// objects as they were; AMIGA_HOST_RENAME=posix replaces a file as POSIX's rename does. Host
// paths keep POSIX's rename under either.
TEST_F(ClibTest, RenameOntoATakenNameReplacesOnlyWhenAskedFor) {
    struct Row {
        const char *setting;
        const char *to;
        bool drawer; // what stands under the name
        int result;
        int error; // when it fails
    } const rows[] = {
        {"", "ENV:Brindmark/BrindmarkSetup.prefs", false, -1, EEXIST},
        {"platform", "env:brindmark/BRINDMARKSETUP.PREFS", false, -1, EEXIST},
        {"", "ENV:Brindmark/BrindmarkSetup.prefs", true, -1, EEXIST},
        {"posix", "ENV:Brindmark/BrindmarkSetup.prefs", false, 0, 0},
        {"posix", "ENV:Brindmark/BrindmarkSetup.prefs", true, -1, EISDIR},
    };
    const fs::path from = root.path() / "ENV" / "Brindmark" / "New";
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.setting) + " " + row.to + (row.drawer ? " (a drawer)" : ""));
        fs::remove_all(root.livePrefs());
        if (row.drawer) {
            fs::create_directories(root.livePrefs());
        } else {
            TempRoot::Write(root.livePrefs(), "old");
        }
        TempRoot::Write(from, "new");
        setenv("AMIGA_HOST_RENAME", row.setting, 1);
        errno = 0;
        EXPECT_EQ(std::rename("ENV:Brindmark/New", row.to), row.result);
        if (row.result != 0) {
            EXPECT_EQ(errno, row.error);
        }
        EXPECT_EQ(fs::exists(from), row.result != 0);
        if (!row.drawer) {
            EXPECT_EQ(TempRoot::Read(root.livePrefs()), row.result == 0 ? "new" : "old");
        } else {
            EXPECT_TRUE(fs::is_directory(root.livePrefs()));
        }
    }
    fs::path hostFrom = root.path() / "a.txt";
    fs::path hostTo = root.path() / "b.txt";
    TempRoot::Write(hostFrom, "a");
    TempRoot::Write(hostTo, "b");
    setenv("AMIGA_HOST_RENAME", "platform", 1);
    EXPECT_EQ(std::rename(hostFrom.c_str(), hostTo.c_str()), 0);
    EXPECT_EQ(TempRoot::Read(hostTo), "a");
    unsetenv("AMIGA_HOST_RENAME");
}

TEST_F(ClibTest, AFullVolumeTakesPartOfAWriteThenRefusesTheRest) {
    setenv("AMIGA_HOST_FAIL", "DiskFull", 1);
    const std::string text(1000, 'x');
    FILE *file = std::fopen("ENV:Brindmark/Full", "w");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    errno = 0;
    EXPECT_NE(std::fflush(file), 0);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(std::ferror(file));
    std::fclose(file);
    size_t size = fs::file_size(root.path() / "ENV" / "Brindmark" / "Full");
    EXPECT_GT(size, 0u);
    EXPECT_LT(size, text.size());

    // Buffered lines that only go out at the close make the close report the failure.
    file = std::fopen("ENV:Brindmark/Full", "a");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    EXPECT_EQ(std::fclose(file), EOF);
}

TEST_F(ClibTest, AFullVolumeStillReadsAndLeavesHostFilesAlone) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    setenv("AMIGA_HOST_FAIL", "DiskFull", 1);

    FILE *file = std::fopen("ENV:Brindmark/BrindmarkSetup.prefs", "r");
    ASSERT_NE(file, nullptr);
    char line[16] = {};
    EXPECT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "Time=On\n");
    std::fclose(file);

    const std::string text(1000, 'x');
    fs::path hostFile = root.path() / "host.txt";
    file = std::fopen(hostFile.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(fs::file_size(hostFile), text.size());
}

// A volume holds files and drawers only: a FIFO or a socket in a file's place is refused on open
// as an object of the wrong type, at once, even with a FIFO's writer waiting, and a drawer is
// no file to open. A host path keeps the C library's ways, and a FIFO there reads as empty.
TEST_F(ClibTest, AVolumeRefusesToOpenWhatIsNeitherFileNorDrawer) {
    const fs::path drawer = root.path() / "ENV" / "Brindmark";
    const fs::path fifo = drawer / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketFile = drawer / "socket";
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketFile.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketFile.c_str());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    alarm(10); // a hang ends the test instead of the run
    // A writer holds the FIFO open, as one that never writes would.
    int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    struct Row {
        const char *path;
        int error;
    } const rows[] = {
        {"ENV:Brindmark/fifo", ENXIO},
        {"ENV:Brindmark/socket", ENXIO},
        {"ENV:Brindmark", EISDIR},
    };
    for (const Row &row : rows) {
        for (const char *mode : {"r", "w", "a", "wx"}) {
            SCOPED_TRACE(std::string(row.path) + " " + mode);
            errno = 0;
            EXPECT_EQ(std::fopen(row.path, mode), nullptr);
            EXPECT_EQ(errno, row.error);
        }
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(socketFile));
    close(writer);
    FILE *file = std::fopen(fifo.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[16];
    EXPECT_EQ(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_EQ(std::fclose(file), 0);
    alarm(0);
    close(listening);
}

// What a stream opened for reading gives when the open fails.
TEST_F(ClibTest, ReadingOpensFailAsFopenDoes) {
    errno = 0;
    EXPECT_EQ(std::fopen("ENV:Brindmark/Missing", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

// A link may lead anywhere inside its volume, but not out of it: neither a file nor a drawer
// outside is read or written through a link, nor a device, and nothing is made where a dangling
// link points.
TEST_F(ClibTest, ALinkThatLeadsOutOfItsVolumeIsRefused) {
    const fs::path outside = root.path() / "outside";
    fs::create_directories(outside);
    TempRoot::Write(outside / "secret", "outside");
    const fs::path drawer = root.path() / "ENV" / "Brindmark";
    TempRoot::Write(drawer / "inside", "inside");
    fs::create_symlink(drawer / "inside", drawer / "to-inside");
    fs::create_symlink("../Brindmark/inside", drawer / "relative-inside");
    fs::create_symlink(outside / "secret", drawer / "to-secret");
    fs::create_symlink("/dev/zero", drawer / "to-zero");
    fs::create_symlink(outside / "made", drawer / "dangling");
    fs::create_symlink(outside, root.path() / "ENV" / "Elsewhere");
    fs::create_symlink("../../outside/secret", drawer / "relative-secret");
    alarm(10);
    for (const char *path : {"ENV:Brindmark/to-inside", "ENV:Brindmark/relative-inside"}) {
        FILE *file = std::fopen(path, "r");
        ASSERT_NE(file, nullptr) << path;
        std::fclose(file);
    }
    for (const char *path :
         {"ENV:Brindmark/to-secret", "ENV:Brindmark/to-zero", "ENV:Brindmark/dangling",
          "ENV:Elsewhere/secret", "ENV:Elsewhere/new", "ENV:Brindmark/relative-secret"}) {
        for (const char *mode : {"r", "w", "a"}) {
            SCOPED_TRACE(std::string(path) + " " + mode);
            errno = 0;
            EXPECT_EQ(std::fopen(path, mode), nullptr);
            EXPECT_EQ(errno, ENOENT);
        }
        errno = 0;
        EXPECT_EQ(std::rename("ENV:Brindmark/inside", path), -1) << path;
        EXPECT_EQ(errno, ENOENT) << path;
    }
    alarm(0);
    EXPECT_EQ(TempRoot::Read(outside / "secret"), "outside");
    EXPECT_FALSE(fs::exists(outside / "made"));
    EXPECT_FALSE(fs::exists(outside / "new"));
    EXPECT_EQ(TempRoot::Read(drawer / "inside"), "inside");
}

// A file open on a volume is in use, as on the platform: while it is open for writing nothing
// else opens it, and while it is open at all it is not removed; "w" does not empty it first.
TEST_F(ClibTest, AFileInUseIsNeitherOpenedForWritingAgainNorRemoved) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    const char *path = "ENV:Brindmark/BrindmarkSetup.prefs";
    for (const char *held : {"r", "a"}) {
        SCOPED_TRACE(std::string("held with ") + held);
        FILE *file = std::fopen(path, held);
        ASSERT_NE(file, nullptr);
        errno = 0;
        EXPECT_EQ(std::fopen(path, "w"), nullptr);
        EXPECT_EQ(errno, EBUSY);
        if (std::string(held) == "a") {
            errno = 0;
            EXPECT_EQ(std::fopen(path, "r"), nullptr);
            EXPECT_EQ(errno, EBUSY);
        } else {
            FILE *second = std::fopen(path, "r");
            EXPECT_NE(second, nullptr) << "readers share a file";
            if (second != nullptr) {
                std::fclose(second);
            }
        }
        errno = 0;
        EXPECT_EQ(std::remove(path), -1);
        EXPECT_EQ(errno, EBUSY);
        EXPECT_EQ(TempRoot::Read(root.livePrefs()), "Time=On\n");
        EXPECT_EQ(std::fclose(file), 0);
    }
    EXPECT_EQ(std::remove(path), 0);
}

// stat and chmod reach the file a volume path stands for.
TEST_F(ClibTest, StatAndChmodWorkOnVolumePaths) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    EXPECT_EQ(chmod("ENV:Brindmark/BrindmarkSetup.prefs", 0600), 0);
    struct stat status = {};
    ASSERT_EQ(stat("env:brindmark/brindmarksetup.prefs", &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_size, 8);
    errno = 0;
    EXPECT_EQ(stat("ENV:Brindmark/Missing", &status), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(chmod("NoSuchVolume:x", 0600), -1);
    EXPECT_EQ(errno, ENOENT);
}

// A written file reaches the disk before it is closed, and a drawer after a rename into it; a
// removal is not synced (what a power cut brings back beside a whole file is a leftover), nor
// files that were only read, nor host files.
TEST_F(ClibTest, WrittenFilesAndRenamedDrawersAreSyncedToTheDisk) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    TempRoot::Write(root.path() / "ENV" / "Old", "old");
    host::StartFileCallRecord();
    EXPECT_EQ(std::remove("ENV:Old"), 0);
    EXPECT_EQ(std::remove("ENV:Brindmark/BrindmarkSetup.prefs"), 0);
    FILE *file = std::fopen("ENV:Brindmark/New", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Time=Off\n", file);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(std::rename("ENV:Brindmark/New", "ENV:Brindmark/BrindmarkSetup.prefs"), 0);
    file = std::fopen("ENV:Brindmark/BrindmarkSetup.prefs", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fclose(file), 0);
    file = std::fopen((root.path() / "host.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(std::remove("ENV:Brindmark/Missing"), -1);
    const std::vector<std::string> expected = {
        "remove ENV:Old",
        "remove ENV:Brindmark/BrindmarkSetup.prefs",
        "fopen ENV:Brindmark/New w",
        "fsync ENV:Brindmark/New",
        "fclose ENV:Brindmark/New",
        "rename ENV:Brindmark/New ENV:Brindmark/BrindmarkSetup.prefs",
        "fsync ENV:Brindmark",
        "fopen ENV:Brindmark/BrindmarkSetup.prefs r",
        "remove ENV:Brindmark/Missing failed",
    };
    EXPECT_EQ(host::FileCalls(), expected);
    EXPECT_EQ(TempRoot::Read(root.livePrefs()), "Time=Off\n");
}

// A flush puts a written file on the disk while the program still holds it; a close syncs only
// what came since, and a flush with nothing new syncs nothing. Streams that only read, and host
// files, are not synced.
TEST_F(ClibTest, AFlushPutsAWrittenFileOnTheDiskAndTheCloseOnlyWhatCameSince) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    host::StartFileCallRecord();
    FILE *file = std::fopen("ENV:Brindmark/New", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Time=Off\n", file);
    EXPECT_EQ(std::fflush(file), 0);
    EXPECT_EQ(TempRoot::Read(root.path() / "ENV" / "Brindmark" / "New"), "Time=Off\n");
    EXPECT_EQ(std::fflush(file), 0);
    EXPECT_EQ(std::fclose(file), 0);
    file = std::fopen("ENV:Brindmark/Other", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("a\n", file);
    EXPECT_EQ(std::fflush(file), 0);
    std::fputs("b\n", file);
    EXPECT_EQ(std::fclose(file), 0);
    file = std::fopen("ENV:Brindmark/BrindmarkSetup.prefs", "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fflush(file), 0);
    EXPECT_EQ(std::fclose(file), 0);
    file = std::fopen((root.path() / "host.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("host\n", file);
    EXPECT_EQ(std::fflush(file), 0);
    EXPECT_EQ(std::fflush(nullptr), 0);
    EXPECT_EQ(std::fclose(file), 0);
    const std::vector<std::string> expected = {
        "fopen ENV:Brindmark/New w",  "fsync ENV:Brindmark/New",
        "fclose ENV:Brindmark/New",   "fopen ENV:Brindmark/Other w",
        "fsync ENV:Brindmark/Other",  "fsync ENV:Brindmark/Other",
        "fclose ENV:Brindmark/Other", "fopen ENV:Brindmark/BrindmarkSetup.prefs r",
    };
    EXPECT_EQ(host::FileCalls(), expected);
    EXPECT_EQ(TempRoot::Read(root.path() / "ENV" / "Brindmark" / "Other"), "a\nb\n");
}

// fileno gives the file's descriptor for every stream on a volume, one that an injected failure
// watches too, so that calls on the descriptor reach the file.
TEST_F(ClibTest, FilenoGivesTheFilesDescriptorUnderAnInjectedFailureToo) {
    for (const char *failures : {"", "DiskFull"}) {
        SCOPED_TRACE(failures);
        setenv("AMIGA_HOST_FAIL", failures, 1);
        FILE *file = std::fopen("ENV:Brindmark/New", "w");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(fchmod(fileno(file), 0640), 0);
        struct stat status = {};
        ASSERT_EQ(fstat(fileno(file), &status), 0);
        EXPECT_EQ(std::fclose(file), 0);
        struct stat named = {};
        ASSERT_EQ(stat((root.path() / "ENV" / "Brindmark" / "New").c_str(), &named), 0);
        EXPECT_EQ(named.st_ino, status.st_ino);
        EXPECT_EQ(named.st_mode & 07777, 0640u);
        fs::remove(root.path() / "ENV" / "Brindmark" / "New");
    }
}

// The owner's protection bits hold as the platform's protection, for every program whoever runs
// it (root too): a file he may not read is not opened for reading, one he may not write not for
// writing, and either stays as it was.
TEST_F(ClibTest, AProtectedFileIsNotOpenedAgainstItsProtection) {
    struct Row {
        mode_t mode;
        const char *opened; // the modes that open
        const char *refused;
    } const rows[] = {
        {0600, "r w a r+", ""}, {0200, "w a", "r r+"}, {0400, "r", "w a r+"},
        {0000, "", "r w a r+"}, {0044, "", "r w"},
    };
    const fs::path file = root.path() / "ENV" / "Brindmark" / "Protected";
    for (const Row &row : rows) {
        for (bool opens : {true, false}) {
            std::string modes = opens ? row.opened : row.refused;
            for (size_t at = 0; at < modes.size();) {
                size_t end = std::min(modes.find(' ', at), modes.size());
                const std::string mode = modes.substr(at, end - at);
                at = end + 1;
                SCOPED_TRACE(std::to_string(row.mode) + " " + mode);
                fs::remove(file);
                TempRoot::Write(file, "old");
                ASSERT_EQ(chmod(file.c_str(), row.mode), 0);
                errno = 0;
                FILE *stream = std::fopen("ENV:Brindmark/Protected", mode.c_str());
                EXPECT_EQ(stream != nullptr, opens);
                if (stream != nullptr) {
                    std::fclose(stream);
                } else {
                    EXPECT_EQ(errno, EACCES);
                    chmod(file.c_str(), 0600);
                    EXPECT_EQ(TempRoot::Read(file), "old");
                }
            }
        }
    }
    chmod(file.c_str(), 0600);
}

// A drawer on a volume lists its names in the program's spelling, a link by its own name
// wherever it leads; a name too long for an entry in that spelling is left out. opendir of a
// path that names no drawer fails as the C library's does, and a host path lists as it stands.
TEST_F(ClibTest, ADrawerOnAVolumeListsItsNamesInTheProgramsSpelling) {
    const fs::path drawer = root.path() / "ENV" / "Brindmark";
    TempRoot::Write(drawer / "Gr\xc3\xbc\xc3\x9f"
                             "e.png",
                    "png");
    TempRoot::Write(drawer / "\xe2\x82\xac", "euro");
    fs::create_symlink(root.path() / "nowhere", drawer / "Dangling");
    std::string longName;
    for (int i = 0; i < 85; ++i) {
        longName += "\xe2\x82\xac"; // 255 bytes on the disk, 510 in the program's spelling
    }
    TempRoot::Write(drawer / longName, "long");
    auto list = [](const char *path) {
        std::vector<std::string> names;
        DIR *directory = opendir(path);
        if (directory == nullptr) {
            return names;
        }
        while (const struct dirent *entry = readdir(directory)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                names.push_back(entry->d_name);
            }
        }
        closedir(directory);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(list("env:brindmark"), (std::vector<std::string>{"Dangling",
                                                               "Gr\xfc\xdf"
                                                               "e.png",
                                                               "\\u20AC"}));
    EXPECT_EQ(list(drawer.c_str()), (std::vector<std::string>{"Dangling",
                                                              "Gr\xc3\xbc\xc3\x9f"
                                                              "e.png",
                                                              "\xe2\x82\xac", longName}));
    struct Row {
        const char *path;
        int error;
    } const rows[] = {
        {"ENV:Brindmark/Gr\xfc\xdf"
         "e.png",
         ENOTDIR},
        {"ENV:Missing", ENOENT},
        {"Nowhere:", ENOENT},
        {"ENV:../ENVARC", ENOENT},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        errno = 0;
        EXPECT_EQ(opendir(row.path), nullptr);
        EXPECT_EQ(errno, row.error);
    }
}

// A disk that fails the flush (AMIGA_HOST_FAIL=Fsync) fails fflush and the close, also for a
// stream that an injected failure puts over the file.
TEST_F(ClibTest, AFailedSyncFailsTheClose) {
    for (const char *failures : {"Fsync", "Fsync,DiskFull"}) {
        SCOPED_TRACE(failures);
        setenv("AMIGA_HOST_FAIL", failures, 1);
        host::StartFileCallRecord();
        FILE *file = std::fopen("ENV:Brindmark/New", "w");
        ASSERT_NE(file, nullptr);
        std::fputs("x\n", file);
        errno = 0;
        EXPECT_EQ(std::fflush(file), EOF);
        EXPECT_EQ(errno, EIO);
        errno = 0;
        EXPECT_EQ(std::fclose(file), EOF);
        EXPECT_EQ(errno, EIO);
        const std::vector<std::string> expected = {
            "fopen ENV:Brindmark/New w", "fsync ENV:Brindmark/New failed",
            "fsync ENV:Brindmark/New failed", "fclose ENV:Brindmark/New failed"};
        EXPECT_EQ(host::FileCalls(), expected);
    }
}

// Runs steps in a child with AMIGA_HOST_FAIL set; its wait status.
template <typename Steps>
int RunChild(const char *failures, Steps steps) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        setenv("AMIGA_HOST_FAIL", failures, 1);
        steps();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Crash:N kills the process at the Nth file operation on a volume, before it is carried out.
// The writes are unbuffered then, so each line is an operation of its own.
TEST_F(ClibTest, ACrashComesAtTheNthFileOperationOnAVolume) {
    auto steps = [] {
        FILE *plain = std::fopen("/dev/null", "w"); // not on a volume: not counted
        std::fputs("x", plain);
        std::fclose(plain);
        FILE *file = std::fopen("ENV:Brindmark/File.new", "w");
        std::fputs("a\n", file);
        std::fputs("b\n", file);
        std::fclose(file);
        std::rename("ENV:Brindmark/File.new", "ENV:Brindmark/File");
        std::remove("ENV:Brindmark/Old");
    };
    struct Row {
        int n;
        const char *newFile; // nullptr: absent
        const char *file;
        bool oldThere;
    } const rows[] = {
        {1, nullptr, nullptr, true},                                // fopen
        {2, "", nullptr, true},                                     // the first line
        {3, "a\n", nullptr, true},                                  // the second line
        {4, "a\nb\n", nullptr, true}, {5, "a\nb\n", nullptr, true}, // rename
        {6, nullptr, "a\nb\n", true},                               // remove
    };
    fs::path directory = root.path() / "ENV" / "Brindmark";
    auto contents = [](const fs::path &file) -> std::optional<std::string> {
        return fs::exists(file) ? std::optional(TempRoot::Read(file)) : std::nullopt;
    };
    auto expected = [](const char *text) {
        return text ? std::optional<std::string>(text) : std::nullopt;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("Crash:" + std::to_string(row.n));
        fs::remove(directory / "File.new");
        fs::remove(directory / "File");
        TempRoot::Write(directory / "Old", "old");
        int status = RunChild(("Crash:" + std::to_string(row.n)).c_str(), steps);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_EQ(contents(directory / "File.new"), expected(row.newFile));
        EXPECT_EQ(contents(directory / "File"), expected(row.file));
        EXPECT_EQ(fs::exists(directory / "Old"), row.oldThere);
    }
    int status = RunChild("Crash:7", steps);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(TempRoot::Read(directory / "File"), "a\nb\n");
    EXPECT_FALSE(fs::exists(directory / "Old"));
}

// Each row: the failures listed, and which of four renames on a volume are refused (bit i for
// the rename i + 1). A refused rename fails with EEXIST and moves nothing.
TEST_F(ClibTest, RenameNRefusesOnlyTheListedRenamesOnAVolume) {
    struct Row {
        const char *failures;
        int refused;
    } const rows[] = {
        {"Rename:2", 0b0010},
        {"Rename:1,Rename:3", 0b0101},
        {"Rename:4,Crash:99,Rename:1", 0b1001},
        {"Rename", 0b1111},
    };
    fs::path directory = root.path() / "ENV" / "Brindmark";
    for (const Row &row : rows) {
        SCOPED_TRACE(row.failures);
        fs::remove(directory / "B");
        TempRoot::Write(directory / "A", "a");
        int status = RunChild(row.failures, [] {
            int refused = 0;
            const char *names[] = {"ENV:Brindmark/A", "ENV:Brindmark/B"};
            int at = 0;
            for (int i = 0; i < 4; ++i) {
                errno = 0;
                if (std::rename(names[at], names[1 - at]) == 0) {
                    at = 1 - at;
                } else if (errno == EEXIST) {
                    refused |= 1 << i;
                }
            }
            _exit(refused);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.refused);
    }
}

} // namespace
