// The mapping of volume paths onto a temporary host root.
#include "host/core/paths.h"
#include "tests/support/temp_root.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *name_;
    std::optional<std::string> old_;
};

class PathsTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root.path() / "Work" / "Pics");
        testing_support::TempRoot::Write(root.path() / "Work" / "Pics" / "Logo.png", "png");
        testing_support::TempRoot::Write(root.livePrefs(), "Time=On\n");
        testing_support::TempRoot::Write(root.path() / "NotAVolume", "a file");
    }

    testing_support::TempRoot root;
};

TEST_F(PathsTest, VolumePathsResolveUnderTheRoot) {
    struct Case {
        const char *platformPath;
        const char *expected; // relative to the root; nullptr: resolves to nothing
    };
    const Case cases[] = {
        {"ENV:Brindmark/BrindmarkSetup.prefs", "ENV/Brindmark/BrindmarkSetup.prefs"},
        {"ENVARC:Brindmark/", "ENVARC/Brindmark"},
        {"ENV:", "ENV"},
        {"work:", "Work"},
        // Existing names match in any letter case; new names keep their spelling.
        {"env:brindmark/brindmarksetup.PREFS", "ENV/Brindmark/BrindmarkSetup.prefs"},
        {"WORK:pics/logo.PNG", "Work/Pics/Logo.png"},
        {"Work:Pics/New.png", "Work/Pics/New.png"},
        {"work:PICS/Sub/Deeper.png", "Work/Pics/Sub/Deeper.png"},
        // An empty component is the parent.
        {"Work:Pics//", "Work"},
        {"Work:Pics//Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Work:Pics/Sub//Logo.png", "Work/Pics/Logo.png"},
        {"Work:a/b///Pics", "Work/Pics"},
        // Nothing for a missing volume, or a path that would leave its volume.
        {"NoSuchVolume:x", nullptr},
        {"NotAVolume:", nullptr},
        {":Pics", nullptr},
        {"Work:/x", nullptr},
        {"Work:Pics///ENV", nullptr},
        {"Work://", nullptr},
        {"Work:..", nullptr},
        {"Work:../ENV/Brindmark", nullptr},
        {"Work:Pics/../../ENV", nullptr},
        {"Work:Pics/..", nullptr},
        {"Work:.", nullptr},
        {"Work:./Pics", nullptr},
        {"..:x", nullptr},
        {".:ENV", nullptr},
        {"ENV/Brindmark:BrindmarkSetup.prefs", nullptr},
        {"/:tmp", nullptr},
    };
    for (const Case &c : cases) {
        std::optional<fs::path> resolved = host::ResolvePath(c.platformPath);
        if (c.expected == nullptr) {
            EXPECT_FALSE(resolved) << c.platformPath << " gave " << resolved->string();
        } else {
            ASSERT_TRUE(resolved) << c.platformPath;
            EXPECT_EQ(*resolved, root.path() / c.expected) << c.platformPath;
        }
    }
}

// The host may hold two entries whose names differ only in letter case, as the platform's file
// systems cannot: a path names the one of its own spelling, and another spelling one of them.
TEST_F(PathsTest, OfTwoNamesDifferingInCaseTheExactSpellingWins) {
    fs::create_directories(root.path() / "Work" / "Case");
    for (const char *name : {"a", "A"}) {
        testing_support::TempRoot::Write(root.path() / "Work" / "Case" / name, name);
    }
    for (const char *name : {"twin", "TWIN"}) {
        fs::create_directories(root.path() / "Work" / name);
        testing_support::TempRoot::Write(root.path() / "Work" / name / "inside", name);
    }
    struct Case {
        const char *platformPath;
        std::vector<const char *> expected; // relative to the root: any of them
    };
    const Case cases[] = {
        {"Work:Case/a", {"Work/Case/a"}},
        {"Work:Case/A", {"Work/Case/A"}},
        {"Work:twin/inside", {"Work/twin/inside"}},
        {"Work:TWIN/inside", {"Work/TWIN/inside"}},
        {"Work:Twin/inside", {"Work/TWIN/inside", "Work/twin/inside"}},
        {"work:CASE/a", {"Work/Case/a"}},
    };
    for (const Case &c : cases) {
        std::optional<fs::path> resolved = host::ResolvePath(c.platformPath);
        ASSERT_TRUE(resolved) << c.platformPath;
        bool named = false;
        for (const char *expected : c.expected) {
            named = named || *resolved == root.path() / expected;
        }
        EXPECT_TRUE(named) << c.platformPath << " gave " << resolved->string();
    }
    // The C library opens the one of that spelling too.
    for (const char *name : {"a", "A"}) {
        FILE *file = std::fopen((std::string("Work:Case/") + name).c_str(), "r");
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(std::fgetc(file), name[0]);
        std::fclose(file);
    }
}

TEST_F(PathsTest, PathsWithoutAColonAreHostPathsAsTheyStand) {
    const char *paths[] = {"BrindmarkSetup.prefs", "relative/../path", "/tmp/x//y", "", "."};
    for (const char *path : paths) {
        std::optional<fs::path> resolved = host::ResolvePath(path);
        ASSERT_TRUE(resolved) << path;
        EXPECT_EQ(resolved->string(), path);
    }
}

TEST_F(PathsTest, TheRootComesFromTheEnvironmentAtEachCall) {
    EXPECT_EQ(host::HostRoot(), root.path());
    {
        ScopedEnvironment emptyRoot("AMIGA_HOST_ROOT", "");
        ScopedEnvironment data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(host::HostRoot(), fs::path("/data/amiga-host"));
    }
    {
        ScopedEnvironment noRoot("AMIGA_HOST_ROOT", nullptr);
        ScopedEnvironment noData("XDG_DATA_HOME", nullptr);
        ScopedEnvironment home("HOME", "/home/someone");
        EXPECT_EQ(host::HostRoot(), fs::path("/home/someone/.local/share/amiga-host"));
        ScopedEnvironment emptyData("XDG_DATA_HOME", "");
        EXPECT_EQ(host::HostRoot(), fs::path("/home/someone/.local/share/amiga-host"));
    }
    {
        testing_support::TempRoot other;
        EXPECT_EQ(*host::ResolvePath("ENV:Brindmark"), other.path() / "ENV" / "Brindmark");
    }
}

TEST_F(PathsTest, VolumesAreTheFoldersOfTheRootSorted) {
    fs::create_directory(root.path() / "Apps");
    EXPECT_EQ(host::ListVolumes(), (std::vector<std::string>{"Apps", "ENV", "ENVARC", "Work"}));

    ScopedEnvironment missing("AMIGA_HOST_ROOT", (root.path() / "missing").c_str());
    EXPECT_TRUE(host::ListVolumes().empty());
}

TEST_F(PathsTest, HostPathsInsideAVolumeHaveAPlatformPath) {
    struct Case {
        fs::path hostPath;
        const char *expected; // nullptr: not inside a volume
    };
    const Case cases[] = {
        {root.path() / "Work" / "Pics" / "Logo.png", "Work:Pics/Logo.png"},
        {root.path() / "Work" / "Pics" / "", "Work:Pics"},
        {root.path() / "Work", "Work:"},
        {root.path() / "ENV" / "Brindmark" / ".." / "x", "ENV:x"},
        {root.path() / "Work" / "New" / "file", "Work:New/file"},
        {root.path(), nullptr},
        {root.path() / "NotAVolume", nullptr},
        {root.path() / "Missing" / "x", nullptr},
        {root.path() / ".." / "elsewhere", nullptr},
        {root.path().parent_path(), nullptr},
        {"/", nullptr},
    };
    for (const Case &c : cases) {
        std::optional<std::string> platformPath = host::PlatformPathOf(c.hostPath);
        if (c.expected == nullptr) {
            EXPECT_FALSE(platformPath) << c.hostPath << " gave " << *platformPath;
        } else {
            ASSERT_TRUE(platformPath) << c.hostPath;
            EXPECT_EQ(*platformPath, c.expected) << c.hostPath;
            fs::path normal = c.hostPath.lexically_normal();
            if (!normal.has_filename()) {
                normal = normal.parent_path();
            }
            EXPECT_EQ(host::ResolvePath(*platformPath), normal) << c.hostPath;
        }
    }
}

} // namespace
