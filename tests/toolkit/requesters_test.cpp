// Tests of toolkit/requesters.cpp against a fake asl.library installed into IAsl and the host's
// dos.library, with its locks written down, installed into IDos: the path join, what the
// requester is asked, cancelling, a failed allocation, and the probe's use of locks.
#include "toolkit/requesters.h"

#include "host/dos.h"
#include "tests/support/interface_swap.h"
#include "tests/support/temp_root.h"
#include "toolkit/library_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the fake requester answers and what it was asked.
struct FakeAslState {
    bool allocFails = false;
    BOOL answer = TRUE;
    std::string drawer;
    std::string file;

    int allocs = 0;
    int requests = 0;
    int frees = 0;
    std::string title;
    bool drawersOnlySeen = false;
    uintptr_t drawersOnly = 99;
    bool initialDrawerSeen = false;
    const char *initialDrawer = nullptr;
    std::vector<Tag> allocTags;   // of the last allocation, in order
    std::vector<Tag> requestTags; // of the last request, in order

    struct FileRequester requester {};
    char drawerBuffer[64];
    char fileBuffer[64];
};
FakeAslState Asl;

APTR FakeAllocAslRequest(ULONG type, const struct TagItem *tags) {
    EXPECT_EQ(type, static_cast<ULONG>(ASL_FileRequest));
    ++Asl.allocs;
    Asl.allocTags.clear();
    for (const TagItem *tag = tags; tag->ti_Tag != TAG_DONE; ++tag) {
        Asl.allocTags.push_back(tag->ti_Tag);
    }
    if (Asl.allocFails) {
        return nullptr;
    }
    return &Asl.requester;
}

BOOL FakeAslRequest(APTR requester, const struct TagItem *tags) {
    EXPECT_EQ(requester, &Asl.requester);
    ++Asl.requests;
    Asl.requestTags.clear();
    for (const TagItem *tag = tags; tag->ti_Tag != TAG_DONE; ++tag) {
        Asl.requestTags.push_back(tag->ti_Tag);
        switch (tag->ti_Tag) {
        case ASLFR_TitleText:
            Asl.title = reinterpret_cast<const char *>(tag->ti_Data);
            break;
        case ASLFR_DrawersOnly:
            Asl.drawersOnlySeen = true;
            Asl.drawersOnly = tag->ti_Data;
            break;
        case ASLFR_InitialDrawer:
            Asl.initialDrawerSeen = true;
            Asl.initialDrawer = reinterpret_cast<const char *>(tag->ti_Data);
            break;
        default:
            ADD_FAILURE() << "unexpected tag " << std::hex << tag->ti_Tag;
        }
    }
    snprintf(Asl.drawerBuffer, sizeof Asl.drawerBuffer, "%s", Asl.drawer.c_str());
    snprintf(Asl.fileBuffer, sizeof Asl.fileBuffer, "%s", Asl.file.c_str());
    Asl.requester.fr_Drawer = Asl.drawerBuffer;
    Asl.requester.fr_File = Asl.fileBuffer;
    return Asl.answer;
}

// Scribbles over the results, as a freed requester's memory may be reused.
void FakeFreeAslRequest(APTR requester) {
    EXPECT_EQ(requester, &Asl.requester);
    ++Asl.frees;
    memset(Asl.drawerBuffer, 'X', sizeof Asl.drawerBuffer - 1);
    memset(Asl.fileBuffer, 'X', sizeof Asl.fileBuffer - 1);
}

class RequesterTest : public testing::Test {
protected:
    void SetUp() override {
        Asl = FakeAslState{};
        fake_.AllocAslRequest = FakeAllocAslRequest;
        fake_.AslRequest = FakeAslRequest;
        fake_.FreeAslRequest = FakeFreeAslRequest;
    }

private:
    AslIFace fake_{};
    testing_support::InterfaceSwap<AslIFace> swap_{IAsl, &fake_};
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
        Asl.drawer = row.drawer;
        Asl.file = row.file;
        Asl.frees = 0;
        char *path = AskFilePath("Pick", nullptr);
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, row.expected); // read after the free: never points into the requester
        EXPECT_EQ(Asl.frees, 1);
        free(path);
    }
}

const std::vector<Tag> RequestTagOrder = {ASLFR_TitleText, ASLFR_DrawersOnly, ASLFR_InitialDrawer};

TEST_F(RequesterTest, FileRequesterIsAskedForFilesWithTitleAndDrawer) {
    Asl.drawer = "Work:";
    Asl.file = "a";
    free(AskFilePath("Change startup path", "Work:Pics"));
    EXPECT_TRUE(Asl.allocTags.empty());
    EXPECT_EQ(Asl.requestTags, RequestTagOrder);
    EXPECT_EQ(Asl.title, "Change startup path");
    EXPECT_TRUE(Asl.drawersOnlySeen);
    EXPECT_EQ(Asl.drawersOnly, static_cast<uintptr_t>(FALSE));
    EXPECT_TRUE(Asl.initialDrawerSeen);
    EXPECT_STREQ(Asl.initialDrawer, "Work:Pics");

    free(AskFilePath("Again", nullptr));
    EXPECT_TRUE(Asl.initialDrawerSeen);
    EXPECT_EQ(Asl.initialDrawer, nullptr);
}

TEST_F(RequesterTest, DrawerPathIsAnUnchangedCopyOfTheDrawer) {
    const char *drawers[] = {"Work:", "Work:Pics", "", "Pics/"};
    for (const char *drawer : drawers) {
        SCOPED_TRACE(drawer);
        Asl.drawer = drawer;
        Asl.file = "ignored";
        char *path = AskDrawerPath("Drawer", "ENV:");
        ASSERT_NE(path, nullptr);
        EXPECT_STREQ(path, drawer);
        free(path);
        EXPECT_EQ(Asl.drawersOnly, static_cast<uintptr_t>(TRUE));
        EXPECT_STREQ(Asl.initialDrawer, "ENV:");
        EXPECT_TRUE(Asl.allocTags.empty());
        EXPECT_EQ(Asl.requestTags, RequestTagOrder);
    }
    EXPECT_EQ(Asl.frees, Asl.allocs);
}

TEST_F(RequesterTest, CancelGivesNullAndFreesTheRequester) {
    Asl.answer = FALSE;
    Asl.drawer = "Work:";
    Asl.file = "logo.jpg";
    EXPECT_EQ(AskFilePath("Pick", nullptr), nullptr);
    EXPECT_EQ(AskDrawerPath("Pick", nullptr), nullptr);
    EXPECT_EQ(Asl.requests, 2);
    EXPECT_EQ(Asl.frees, 2);
}

TEST_F(RequesterTest, FailedAllocationShowsNothing) {
    Asl.allocFails = true;
    EXPECT_EQ(AskFilePath("Pick", nullptr), nullptr);
    EXPECT_EQ(AskDrawerPath("Pick", nullptr), nullptr);
    EXPECT_EQ(Asl.allocs, 2);
    EXPECT_EQ(Asl.requests, 0);
    EXPECT_EQ(Asl.frees, 0);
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
