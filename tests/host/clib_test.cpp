// The C library's file calls on volume paths, FIFOs opened for reading, and the injected
// failures of AMIGA_HOST_FAIL: the full volume, the crash at the Nth file operation and the
// refused rename.
#include "host/clib.h"
#include "tests/support/temp_root.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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
using testing_support::TempRoot;

class ClibTest : public testing::Test {
protected:
    void TearDown() override { unsetenv("AMIGA_HOST_FAIL"); }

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
    TempRoot::Write(root.livePrefs(), "old");
    TempRoot::Write(root.path() / "ENV" / "Brindmark" / "New", "new");
    EXPECT_EQ(std::rename("ENV:Brindmark/New", "env:brindmark/brindmarksetup.prefs"), 0);
    EXPECT_EQ(TempRoot::Read(root.livePrefs()), "new");
    EXPECT_FALSE(fs::exists(root.path() / "ENV" / "Brindmark" / "New"));

    EXPECT_EQ(std::remove("ENV:Brindmark/BrindmarkSetup.prefs"), 0);
    EXPECT_FALSE(fs::exists(root.livePrefs()));
    errno = 0;
    EXPECT_EQ(std::remove("ENV:Brindmark/BrindmarkSetup.prefs"), -1);
    EXPECT_EQ(errno, ENOENT);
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

// Without a writer, a FIFO opened for reading would wait forever; it reads as empty instead.
TEST_F(ClibTest, AFifoWithoutAWriterReadsAsEmpty) {
    fs::path fifo = root.path() / "ENV" / "Brindmark" / "BrindmarkSetup.prefs";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    alarm(10); // a hang ends the test instead of the run
    for (const char *path : {"ENV:Brindmark/BrindmarkSetup.prefs", fifo.c_str()}) {
        FILE *file = std::fopen(path, "r");
        ASSERT_NE(file, nullptr) << path;
        char line[16];
        EXPECT_EQ(std::fgets(line, sizeof line, file), nullptr) << path;
        EXPECT_EQ(std::fclose(file), 0) << path;
    }
    alarm(0);
}

// What a stream opened for reading gives when the open itself or its reads fail.
TEST_F(ClibTest, ReadingOpensFailAsFopenDoes) {
    errno = 0;
    EXPECT_EQ(std::fopen("ENV:Brindmark/Missing", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);

    FILE *file = std::fopen("ENV:Brindmark", "r");
    ASSERT_NE(file, nullptr) << "a directory opens, as with the C library's own fopen";
    char line[16];
    EXPECT_EQ(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_TRUE(std::ferror(file));
    std::fclose(file);
}

// A written file reaches the disk before it is closed, and a rename's drawer after the rename;
// files that were only read, and host files, are not synced.
TEST_F(ClibTest, WrittenFilesAndRenamedDrawersAreSyncedToTheDisk) {
    TempRoot::Write(root.livePrefs(), "Time=On\n");
    host::StartFileCallRecord();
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

// A disk that fails the flush (AMIGA_HOST_FAIL=Fsync) fails the close, also for a stream that an
// injected failure puts over the file.
TEST_F(ClibTest, AFailedSyncFailsTheClose) {
    for (const char *failures : {"Fsync", "Fsync,DiskFull"}) {
        SCOPED_TRACE(failures);
        setenv("AMIGA_HOST_FAIL", failures, 1);
        host::StartFileCallRecord();
        FILE *file = std::fopen("ENV:Brindmark/New", "w");
        ASSERT_NE(file, nullptr);
        std::fputs("x\n", file);
        errno = 0;
        EXPECT_EQ(std::fclose(file), EOF);
        EXPECT_EQ(errno, EIO);
        const std::vector<std::string> expected = {"fopen ENV:Brindmark/New w",
                                                   "fsync ENV:Brindmark/New failed",
                                                   "fclose ENV:Brindmark/New failed"};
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
