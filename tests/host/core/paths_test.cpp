// The mapping of volume paths onto a temporary host root: where a path leads, through names in
// any letter case and spelling, through links that stay inside the volume and not out of it.
#include "host/core/paths.h"
#include "tests/support/temp_root.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::LastLink;

// The host path a volume path leads to, or nothing.
std::optional<fs::path> Resolved(std::string_view path, LastLink last = LastLink::Follow) {
    std::optional<host::VolumePlace> place = host::FindVolumePlace(path, last);
    if (!place) {
        return std::nullopt;
    }
    return host::HostPathOf(*place);
}

// A host path as the walk names it: every link on the way followed.
fs::path Canonical(const fs::path &path) {
    return fs::weakly_canonical(path);
}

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
        // A drawer on the way must be there.
        {"work:PICS/Sub/Deeper.png", nullptr},
        {"Work:Pics/Logo.png/x", nullptr},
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
        std::optional<fs::path> resolved = Resolved(c.platformPath);
        if (c.expected == nullptr) {
            EXPECT_FALSE(resolved) << c.platformPath << " gave " << resolved->string();
        } else {
            ASSERT_TRUE(resolved) << c.platformPath;
            EXPECT_EQ(*resolved, Canonical(root.path() / c.expected)) << c.platformPath;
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
        std::optional<fs::path> resolved = Resolved(c.platformPath);
        ASSERT_TRUE(resolved) << c.platformPath;
        bool named = false;
        for (const char *expected : c.expected) {
            named = named || *resolved == Canonical(root.path() / expected);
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

// A link is followed while it stays in its volume: relative or absolute, to a drawer or a file,
// through "..", however the root and the volume are named. One that leads out, into another
// volume too, or round in a loop names nothing. A link at the end is the link itself for a
// removal or a rename, once it is known to stay inside.
TEST_F(PathsTest, ALinkIsFollowedWhileItStaysInItsVolume) {
    const fs::path work = root.path() / "Work";
    fs::create_directory_symlink("Pics", work / "ToPics");
    fs::create_directory_symlink(work / "Pics", work / "AbsolutePics");
    fs::create_directory_symlink(work / ".." / "Work" / "Pics", work / "RoundAbout");
    fs::create_directory_symlink(work, work / "Self");
    fs::create_directory_symlink("..", work / "Pics" / "Up");
    fs::create_symlink("Logo.png", work / "Pics" / "LogoLink");
    fs::create_symlink("LogoLink", work / "Pics" / "LinkToLink");
    fs::create_symlink("New.png", work / "Pics" / "Dangling");
    fs::create_symlink("Gone/New.png", work / "Pics" / "DanglingDeeper");
    fs::create_directory_symlink(root.path() / "ENV", work / "OtherVolume");
    fs::create_directory_symlink("../ENV", work / "RelativeOtherVolume");
    fs::create_symlink("../../ENV/Brindmark/BrindmarkSetup.prefs", work / "Pics" / "OutFile");
    fs::create_symlink(root.path() / "outside.png", work / "Pics" / "DanglingOut");
    fs::create_directory_symlink("/tmp", work / "Tmp");
    fs::create_symlink("Loop", work / "Loop");
    fs::create_directory_symlink(work, root.path() / "Linked"); // a volume that is a link
    fs::create_directory_symlink(work / "Pics", work / "Pics" / "Here");
    struct Row {
        const char *path;
        const char *followed; // relative to the root; nullptr: names nothing
        const char *kept;     // the same for a removal or a rename
    } const rows[] = {
        {"Work:ToPics/Logo.png", "Work/Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Work:AbsolutePics/Logo.png", "Work/Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Work:RoundAbout/Logo.png", "Work/Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Work:Self/Self/Pics/Logo.png", "Work/Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Work:Pics/Up/Pics/Up/Pics/Logo.png", "Work/Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Work:Pics/Up", "Work", "Work/Pics/Up"},
        {"Work:ToPics", "Work/Pics", "Work/ToPics"},
        {"Work:Pics/LogoLink", "Work/Pics/Logo.png", "Work/Pics/LogoLink"},
        {"Work:Pics/LinkToLink", "Work/Pics/Logo.png", "Work/Pics/LinkToLink"},
        {"work:pics/logolink", "Work/Pics/Logo.png", "Work/Pics/LogoLink"},
        {"Work:Pics/Dangling", "Work/Pics/New.png", "Work/Pics/Dangling"},
        {"Work:Pics/DanglingDeeper", nullptr, "Work/Pics/DanglingDeeper"},
        {"Linked:Pics/Logo.png", "Work/Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Linked:Pics/Here/Logo.png", "Work/Pics/Logo.png", "Work/Pics/Logo.png"},
        {"Work:OtherVolume/Brindmark", nullptr, nullptr},
        {"Work:OtherVolume", nullptr, nullptr},
        {"Work:RelativeOtherVolume/Brindmark", nullptr, nullptr},
        {"Work:Pics/OutFile", nullptr, nullptr},
        {"Work:Pics/DanglingOut", nullptr, nullptr},
        {"Work:Tmp", nullptr, nullptr},
        {"Work:Tmp/x", nullptr, nullptr},
        {"Work:Loop", nullptr, nullptr},
        {"Work:Loop/x", nullptr, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        for (LastLink last : {LastLink::Follow, LastLink::Keep}) {
            const char *expected = last == LastLink::Follow ? row.followed : row.kept;
            std::optional<fs::path> resolved = Resolved(row.path, last);
            if (expected == nullptr) {
                EXPECT_FALSE(resolved) << resolved->string();
            } else {
                const fs::path named = root.path() / expected;
                const fs::path want = Canonical(named.parent_path()) / named.filename();
                EXPECT_EQ(resolved, want) << (last == LastLink::Follow ? "followed" : "kept");
            }
        }
    }
    errno = 0;
    EXPECT_FALSE(host::FindVolumePlace("Work:Loop", LastLink::Follow));
    EXPECT_EQ(errno, ELOOP);
}

// Names reach the disk in its UTF-8 from the program's ISO-8859-1, and the program's escapes;
// an escape never makes a name that leads out of its drawer.
TEST_F(PathsTest, NamesGoFromTheProgramsSpellingToTheDisks) {
    const fs::path work = root.path() / "Work";
    fs::create_directory(work / "\xc3\x86r\xc3\xb8"); // Ærø
    testing_support::TempRoot::Write(work / "Gr\xc3\xbc\xc3\x9f"
                                            "e.png",
                                     "png");                            // Grüße.png
    testing_support::TempRoot::Write(work / "\xe2\x82\xac.png", "png"); // €.png
    testing_support::TempRoot::Write(work / "a:b", "png");
    fs::create_directory(root.path() / "W\xc3\xb6rk"); // Wörk
    struct Row {
        const char *path;
        const char *expected; // relative to the root; nullptr: names nothing
    } const rows[] = {
        {"Work:Gr\xfc\xdf"
         "e.png",
         "Work/Gr\xc3\xbc\xc3\x9f"
         "e.png"},
        {"work:GR\xdc\xdf"
         "E.PNG",
         "Work/Gr\xc3\xbc\xc3\x9f"
         "e.png"},
        {"Work:\xc6r\xf8", "Work/\xc3\x86r\xc3\xb8"},
        {"Work:\xe6R\xd8", "Work/\xc3\x86r\xc3\xb8"},
        {"Work:\\u20AC.png", "Work/\xe2\x82\xac.png"},
        {"Work:\\u20ac.PNG", "Work/\xe2\x82\xac.png"},
        {"Work:a\\x3Ab", "Work/a:b"},
        {"W\xf6rk:", "W\xc3\xb6rk"},
        {"w\xd6RK:", "W\xc3\xb6rk"},
        {"Work:\xc6r\xf8/Neu.png", "Work/\xc3\x86r\xc3\xb8/Neu.png"},
        {"Work:\\x2E\\x2E/ENV", nullptr},
        {"Work:\\x2E", nullptr},
        {"Work:Pics\\x2FLogo.png", nullptr},
        {"Work:Pics/Logo\\x00.png", nullptr},
        {"\\x2E\\x2E:ENV", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        std::optional<fs::path> resolved = Resolved(row.path);
        if (row.expected == nullptr) {
            EXPECT_FALSE(resolved) << resolved->string();
        } else {
            EXPECT_EQ(resolved, Canonical(root.path() / row.expected));
        }
    }
    EXPECT_EQ(host::ListVolumes(), (std::vector<std::string>{"ENV", "ENVARC", "Work", "W\xf6rk"}));
    EXPECT_EQ(host::PlatformPathOf(work / "\xc3\x86r\xc3\xb8" / "\xe2\x82\xac.png"),
              "Work:\xc6r\xf8/\\u20AC.png");
    EXPECT_EQ(host::PlatformPathOf(root.path() / "W\xc3\xb6rk"), "W\xf6rk:");
}

TEST_F(PathsTest, PathsWithoutAColonAreHostPathsAsTheyStand) {
    for (const char *path : {"BrindmarkSetup.prefs", "relative/../path", "/tmp/x//y", "", "."}) {
        EXPECT_FALSE(host::IsVolumePath(path)) << path;
    }
    for (const char *path : {"ENV:", "Work:Pics/Logo.png", ":x", "a/b:c"}) {
        EXPECT_TRUE(host::IsVolumePath(path)) << path;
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
        EXPECT_EQ(Resolved("ENV:Brindmark"), Canonical(other.path() / "ENV" / "Brindmark"));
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
            // Back again, where the drawers on the way are there.
            if (fs::exists(normal.parent_path())) {
                EXPECT_EQ(Resolved(*platformPath), Canonical(normal)) << c.hostPath;
            }
        }
    }
}

} // namespace
