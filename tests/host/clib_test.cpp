// The C library's file calls on volume paths, and the full volume of AMIGA_HOST_FAIL=DiskFull.
#include "tests/support/temp_root.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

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

} // namespace
