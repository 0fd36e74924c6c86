// Tests of toolkit/requesters.cpp against a fake asl.library installed into IAsl and the host's
// dos.library, with its locks written down, installed into IDos: the path join, what the
// requester is asked, cancelling, a failed allocation, and the probe's use of locks.
#include "toolkit/requesters.h"

#include "host/dos.h"
#include "tests/support/fake_asl.h"
#include "tests/support/interface_swap.h"
#include "tests/support/temp_root.h"
#include "toolkit/library_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class RequesterTest : public testing::Test {
protected:
    testing_support::FakeAsl asl_;
};

TEST_F(RequesterTest, FilePathJoinsDrawerAndFile) {
    struct Row {
        const char *drawer;
        const char *file;
        const char *expected;
    };
    const Row rows[] = {
        {"Work:", "logo.jpg", "Work:logo.jpg"},
        {"Work:Pics", "logo.jpg", "Work:Pics/logo.jpg"},
        {"", "logo.jpg", "logo.jpg"},
        {"Work:Pics", "", "Work:Pics/"},
        {"", "", ""},
        {"Pics/Sub", "a b.iff", "Pics/Sub/a b.iff"},
        {"Work:Pics/", "logo05.png", "Work:Pics/logo05.png"}, // a second '/' names the parent
        {"Pics/", "logo.jpg", "Pics/logo.jpg"},
        {"Work:Pics//", "logo.jpg", "Work:Pics//logo.jpg"}, // the parent, as typed
        {"ENV:Brindmark", "BrindmarkSetup.prefs", "ENV:Brindmark/BrindmarkSetup.prefs"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string("drawer \"") + row.drawer + "\", file \"" + row.file + "\"");
        asl_.answers = {testing_support::AslAnswer{row.drawer, row.file}};
        asl_.frees = 0;
        char *path = AskFilePath("Pick", nullptr);
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, row.expected); // read after the free: never points into the requester
        EXPECT_EQ(asl_.frees, 1);
        free(path);
    }
}

const std::vector<Tag> RequestTagOrder = {ASLFR_TitleText, ASLFR_DrawersOnly, ASLFR_InitialDrawer};

TEST_F(RequesterTest, FileRequesterIsAskedForFilesWithTitleAndDrawer) {
    asl_.answers = {testing_support::AslAnswer{"Work:", "a"},
                    testing_support::AslAnswer{"Work:", "a"}};
    free(AskFilePath("Change startup path", "Work:Pics"));
    EXPECT_TRUE(asl_.allocTags.empty());
    EXPECT_EQ(asl_.requestTags, RequestTagOrder);
    EXPECT_EQ(asl_.title, "Change startup path");
    EXPECT_EQ(asl_.drawersOnly, static_cast<uintptr_t>(FALSE));
    ASSERT_TRUE(asl_.initialDrawer.has_value());
    EXPECT_STREQ(*asl_.initialDrawer, "Work:Pics");

    asl_.initialDrawer.reset();
    free(AskFilePath("Again", nullptr));
    ASSERT_TRUE(asl_.initialDrawer.has_value());
    EXPECT_EQ(*asl_.initialDrawer, nullptr);
}

TEST_F(RequesterTest, DrawerPathIsAnUnchangedCopyOfTheDrawer) {
    const char *drawers[] = {"Work:", "Work:Pics", "", "Pics/"};
    for (const char *drawer : drawers) {
        SCOPED_TRACE(drawer);
        asl_.answers = {testing_support::AslAnswer{drawer, "ignored"}};
        char *path = AskDrawerPath("Drawer", "ENV:");
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, drawer);
        free(path);
        EXPECT_EQ(asl_.drawersOnly, static_cast<uintptr_t>(TRUE));
        ASSERT_TRUE(asl_.initialDrawer.has_value());
        EXPECT_STREQ(*asl_.initialDrawer, "ENV:");
        EXPECT_TRUE(asl_.allocTags.empty());
        EXPECT_EQ(asl_.requestTags, RequestTagOrder);
    }
    EXPECT_EQ(asl_.held(), 0);
}

TEST_F(RequesterTest, CancelGivesNullAndFreesTheRequester) {
    asl_.answers = {std::nullopt, std::nullopt};
    EXPECT_EQ(AskFilePath("Pick", nullptr), nullptr);
    EXPECT_EQ(AskDrawerPath("Pick", nullptr), nullptr);
    EXPECT_EQ(asl_.requests, 2);
    EXPECT_EQ(asl_.frees, 2);
}

TEST_F(RequesterTest, FailedAllocationShowsNothing) {
    asl_.allocFails = true;
    EXPECT_EQ(AskFilePath("Pick", nullptr), nullptr);
    EXPECT_EQ(AskDrawerPath("Pick", nullptr), nullptr);
    EXPECT_EQ(asl_.allocs, 2);
    EXPECT_EQ(asl_.requests, 0);
    EXPECT_EQ(asl_.frees, 0);
}

} // namespace

namespace {

// What the program asked of dos.library: the mode of each lock, and the locks given back.
struct DosCalls {
    std::vector<LONG> lockModes;
    int unlocks = 0;
};
DosCalls Dos;
DOSIFace *HostDos = nullptr;

// A root with a drawer and a file in it, and the host's dos.library opened as the library set
// opens it, installed into IDos with its Lock and UnLock written down on the way.
class PathExistsTest : public testing::Test {
protected:
    PathExistsTest() {
        std::filesystem::create_directories(root_.path() / "Work" / "Pics");
        testing_support::TempRoot::Write(root_.path() / "Work" / "Pics" / "logo.jpg", "x");
        Dos = DosCalls{};
        HostDos = reinterpret_cast<DOSIFace *>(IExec->GetInterface(dosBase_, "main", 1, nullptr));
        recording_ = *HostDos;
        recording_.Lock = [](CONST_STRPTR name, LONG mode) {
            Dos.lockModes.push_back(mode);
            return HostDos->Lock(name, mode);
        };
        recording_.UnLock = [](BPTR lock) {
            ++Dos.unlocks;
            HostDos->UnLock(lock);
        };
    }
    ~PathExistsTest() override {
        IExec->DropInterface(reinterpret_cast<struct Interface *>(HostDos));
        IExec->CloseLibrary(dosBase_);
        HostDos = nullptr;
    }

    testing_support::TempRoot root_;
    struct Library *dosBase_ = IExec->OpenLibrary("dos.library", 51);
    DOSIFace recording_{};
    testing_support::InterfaceSwap<DOSIFace> swap_{IDos, &recording_};
};

TEST_F(PathExistsTest, LocksForReadingAndNeverKeepsTheLock) {
    struct Row {
        const char *name;
        int32_t expected;
    };
    const Row rows[] = {
        {"Work:Pics", 1},
        {"Work:Pics/logo.jpg", 1},
        {"Work:Pics/missing", 0},
        {"", 0},
    };
    const int held = host::LockCount();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dos = DosCalls{};
        EXPECT_EQ(PathExists(row.name), row.expected);
        EXPECT_EQ(Dos.lockModes, std::vector<LONG>{ACCESS_READ});
        EXPECT_EQ(host::LockCount(), held);
        EXPECT_EQ(Dos.unlocks, row.expected);
    }
}

TEST_F(PathExistsTest, NamesAFileOrADrawerThatIsThere) {
    struct Row {
        const char *name;
        int32_t expected;
    };
    const Row rows[] = {
        {"Work:Pics/logo.jpg", 1},
        {"Work:Pics", 1},
        {"Work:", 1},
        {"ENV:Brindmark", 1},
        {"work:pics/LOGO.JPG", 1},
        {"Work:Pics/missing.jpg", 0},
        {"Nowhere:", 0},
        {"Work:Pics/logo.jpg/x", 0},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(PathExists(row.name), row.expected) << row.name;
    }
}

} // namespace
