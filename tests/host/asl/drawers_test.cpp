// Tests of host/asl/drawers.cpp: the walk between drawers in platform paths, and the listings
// of drawers and volumes over a temporary host root.
#include "host/asl/drawers.h"

#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace host {
namespace {

TEST(DrawerPathTest, ParentGoesUpToTheVolumeAndThenToTheVolumeList) {
    struct Row {
        const char *drawer;
        std::optional<std::string> parent;
    };
    const Row rows[] = {
        {"Work:Pics/Sub", "Work:Pics"},
        {"Work:Pics", "Work:"},
        {"Work:", std::nullopt},
        {"Work:Pics/Sub/", "Work:Pics"},
        {"Work:Pics/", "Work:"},
        {"Pics/Sub", "Pics"},
        {"Pics", ""},
        {"", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.drawer);
        EXPECT_EQ(ParentPath(row.drawer), row.parent);
    }
}

TEST(DrawerPathTest, ChildFollowsAColonOrSlashWithoutAnotherSlash) {
    struct Row {
        const char *drawer;
        const char *name;
        const char *child;
    };
    const Row rows[] = {
        {"Work:", "Pics", "Work:Pics"},
        {"Work:Pics", "Sub", "Work:Pics/Sub"},
        {"Work:Pics/", "Sub", "Work:Pics/Sub"},
        {"", "Pics", "Pics"},
        {"Pics", "Sub", "Pics/Sub"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.drawer) + " + " + row.name);
        EXPECT_EQ(ChildPath(row.drawer, row.name), row.child);
    }
}

// <root>/Work with three drawers and three files in mixed letter case.
class DrawerListingTest : public testing::Test {
protected:
    void SetUp() override {
        work_ = root_.path() / "Work";
        for (const char *drawer : {"zeta", "Alpha", "beta"}) {
            std::filesystem::create_directories(work_ / drawer);
        }
        for (const char *file : {"b.txt", "c.TXT", "A.txt"}) {
            testing_support::TempRoot::Write(work_ / file, "x");
        }
        testing_support::TempRoot::Write(work_ / "beta" / "inner.iff", "x");
    }

    static std::vector<std::string> Names(const std::vector<DrawerEntry> &entries) {
        std::vector<std::string> names;
        for (const DrawerEntry &entry : entries) {
            names.push_back(entry.name + (entry.drawer ? "/" : ""));
        }
        return names;
    }

    testing_support::TempRoot root_;
    std::filesystem::path work_;
};

TEST_F(DrawerListingTest, DrawersComeFirstAndEachGroupIsSortedIgnoringCase) {
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(ListDrawer("Work:", false)),
              (Names_{"Alpha/", "beta/", "zeta/", "A.txt", "b.txt", "c.TXT"}));
    EXPECT_EQ(Names(ListDrawer("Work:", true)), (Names_{"Alpha/", "beta/", "zeta/"}));
    EXPECT_EQ(Names(ListDrawer("work:BETA", false)), (Names_{"inner.iff"}));
    EXPECT_EQ(Names(ListDrawer("Work:Pics", false)), Names_{});
    EXPECT_EQ(Names(ListDrawer("Work:b.txt", false)), Names_{});
    EXPECT_EQ(Names(ListDrawer("Nowhere:", false)), Names_{});
}

// A volume's names are listed in the platform's spelling; a link as what it leads to inside the
// volume, and not at all when it leads out. Outside every volume, names are the host's.
TEST_F(DrawerListingTest, AVolumesNamesAreThePlatformsAndItsLinksLeadInside) {
    std::filesystem::create_directory(work_ / "\xc3\x86r\xc3\xb8");
    testing_support::TempRoot::Write(work_ / "\xc3\x86r\xc3\xb8" /
                                         "Gr\xc3\xbc\xc3\x9f"
                                         "e.png",
                                     "x");
    testing_support::TempRoot::Write(work_ / "\xc3\x86r\xc3\xb8" / "\xe2\x82\xac", "x");
    std::filesystem::create_directory_symlink("../beta", work_ / "\xc3\x86r\xc3\xb8" / "ToBeta");
    std::filesystem::create_symlink("New", work_ / "\xc3\x86r\xc3\xb8" / "Dangling");
    std::filesystem::create_directory_symlink(root_.path() / "ENV",
                                              work_ / "\xc3\x86r\xc3\xb8" / "ToEnv");
    using Names_ = std::vector<std::string>;
    EXPECT_EQ(Names(ListDrawer("Work:\xc6r\xf8", false)), (Names_{"ToBeta/", "\\u20AC", "Dangling",
                                                                  "Gr\xfc\xdf"
                                                                  "e.png"}));
    EXPECT_EQ(Names(ListDrawer("work:\xe6R\xd8", true)), Names_{"ToBeta/"});
    EXPECT_EQ(Names(ListDrawer((work_ / "\xc3\x86r\xc3\xb8").string(), false)),
              (Names_{"ToBeta/", "ToEnv/", "Dangling",
                      "Gr\xc3\xbc\xc3\x9f"
                      "e.png",
                      "\xe2\x82\xac"}));
    struct Row {
        std::string drawer;
        bool isDrawer;
    } const rows[] = {
        {"Work:\xc6r\xf8", true},
        {"Work:\xc6r\xf8/ToBeta", true},
        {"Work:\xc6r\xf8/ToEnv", false},
        {"Work:\xc6r\xf8/\\u20AC", false},
        {"Work:Gr\xfc\xdf"
         "e.png",
         false},
        {"", true},
        {work_.string(), true},
        {(work_ / "b.txt").string(), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.drawer);
        EXPECT_EQ(IsDrawer(row.drawer), row.isDrawer);
    }
}

TEST_F(DrawerListingTest, VolumesAreTheRootsFoldersWithAColon) {
    EXPECT_EQ(Names(ListVolumeEntries()),
              (std::vector<std::string>{"ENV:/", "ENVARC:/", "Work:/"}));
}

TEST_F(DrawerListingTest, TheCurrentDirectoryStartsAsItsPlatformPath) {
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);

    ASSERT_EQ(chdir((work_ / "beta").c_str()), 0);
    EXPECT_EQ(StartingDrawer(std::nullopt), "Work:beta");
    EXPECT_EQ(StartingDrawer(std::string()), "Work:beta");
    EXPECT_EQ(StartingDrawer(std::string("ENV:")), "ENV:");
    EXPECT_EQ(Names(ListDrawer("", false)), (std::vector<std::string>{"inner.iff"}));

    // Outside every volume, the root itself included, no platform path names the place: it
    // starts in the current directory all the same, as "", not in the volume list.
    for (const std::filesystem::path &outside : {root_.path(), root_.path().parent_path()}) {
        SCOPED_TRACE(outside.string());
        ASSERT_EQ(chdir(outside.c_str()), 0);
        EXPECT_EQ(StartingDrawer(std::nullopt), "");
        EXPECT_EQ(StartingDrawer(std::string()), "");
        EXPECT_EQ(StartingDrawer(std::string("Work:")), "Work:");
    }

    ASSERT_EQ(chdir(saved), 0);
}

} // namespace
} // namespace host
