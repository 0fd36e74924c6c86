// Tests of the interfaces the program is given: laid out as the platform lays them out, a stub
// in each slot the host serves, and every other slot ending the program with a line that names
// the call it made.
#include "host/amiga_run/interfaces.h"

#include "host/amiga_run/crossing.h"
#include "tests/host/amiga_run/test_programs.h"

#include <proto/dos.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using amiga_run_test::RunTestProgram;
using host::amiga_run::CallName;
using host::amiga_run::FindPlatformLibrary;
using host::amiga_run::PlatformInterface;
using host::amiga_run::PlatformLibrary;
using testing_support::TempRoot;

TEST(InterfacesTest, ACallTheHostLacksEndsTheProgramNamingItsLibraryAndName) {
    const struct {
        const char *argument;
        const char *line;
    } rows[] = {
        {"dos", "amiga-run: the program called dos.library's Open (offset 76), which this host "
                "does not provide\n"},
        {"newlib", "amiga-run: the program called newlib.library's exit (offset 1620), which "
                   "this host does not provide\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.argument);
        TempRoot root;
        testing_support::ProcessResult run = RunTestProgram("missing", {row.argument});
        EXPECT_EQ(run.out, "calling\n") << "what was written before is there, nothing after";
        EXPECT_EQ(run.err, row.line);
        EXPECT_EQ(run.exitStatus, 20);
    }
}

TEST(InterfacesTest, EveryLibraryIsFoundByItsNameInAnyLetterCase) {
    for (const PlatformLibrary *library = host::amiga_run::PlatformLibraries;
         library->name != nullptr; ++library) {
        SCOPED_TRACE(library->name);
        EXPECT_EQ(FindPlatformLibrary(library->name), library);
        std::string upper = library->name;
        for (char &c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(FindPlatformLibrary(upper.c_str()), library);
        // Its calls in the order of their offsets, each a slot of the interface.
        uint32_t last = 72;
        for (const host::amiga_run::CallRow *row = library->calls; row->name != nullptr; ++row) {
            EXPECT_GT(row->offset, last) << row->name;
            EXPECT_EQ(row->offset % 4, 0u) << row->name;
            EXPECT_LE(row->offset + 4, library->size) << row->name;
            EXPECT_STREQ(CallName(*library, row->offset), row->name);
            EXPECT_EQ(row->call == nullptr, row->show == nullptr) << row->name;
            last = row->offset;
        }
    }
    EXPECT_EQ(FindPlatformLibrary("nothing.library"), nullptr);
}

TEST(InterfacesTest, ACallIsNamedByItsRowOrTheStandardMembers) {
    const PlatformLibrary &dos = *FindPlatformLibrary("dos.library");
    EXPECT_STREQ(CallName(dos, 60), "Obtain");
    EXPECT_STREQ(CallName(dos, 72), "Clone");
    EXPECT_STREQ(CallName(dos, 76), "Open");
    EXPECT_STREQ(CallName(dos, 756), "Printf");
    EXPECT_EQ(CallName(dos, 1000), nullptr) << "a call no row names";
    EXPECT_EQ(CallName(dos, 2000), nullptr) << "past the interface";
}

// In the loader's own process: an interface of dos.library over the host's.
class MadeInterfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        host::amiga_run::PrepareCrossing(32768);
        iface_ = host::amiga_run::MakeInterface(FindPlatformLibrary("dos.library"), 0x1234,
                                                reinterpret_cast<struct Interface *>(IDOS));
    }
    static uint32_t Word(uint32_t offset) { return iface_->words[offset / 4]; }
    static PlatformInterface *iface_;
};
PlatformInterface *MadeInterfaceTest::iface_ = nullptr;

TEST_F(MadeInterfaceTest, TheInterfaceDataIsThePlatforms) {
    EXPECT_EQ(Word(host::amiga_run::LibBaseOffset), 0x1234u);
    EXPECT_EQ(Word(host::amiga_run::RefCountOffset), 0u);
    EXPECT_EQ(Word(24), 1u) << "Version";
    EXPECT_EQ(Word(36), 1296u) << "PositiveSize";
    EXPECT_EQ(host::amiga_run::FirstSlot, 60u);
    EXPECT_EQ(host::amiga_run::FindInterface(
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(iface_->words))),
              iface_);
}

// A slot served holds a stub of its own; one not served points into the interface's region of
// unserved calls, at its offset, so that a call of it tells which it was.
TEST_F(MadeInterfaceTest, OnlyTheSlotsServedHaveStubs) {
    size_t served = 0;
    for (uint32_t offset = host::amiga_run::FirstSlot; offset < 1296; offset += 4) {
        SCOPED_TRACE(offset);
        const char *name = CallName(*iface_->library, offset);
        bool stub = Word(offset) != iface_->unserved + offset;
        const host::amiga_run::CallRow *row = nullptr;
        for (const host::amiga_run::Slot &slot : iface_->slots) {
            row = slot.row->offset == offset ? slot.row : row;
        }
        EXPECT_EQ(stub, row != nullptr);
        if (row != nullptr) {
            EXPECT_STREQ(row->name, name);
            ++served;
        }
    }
    EXPECT_EQ(served, iface_->slots.size());
    // The four standard members and Lock, UnLock, DupLock, SetCurrentDir, Delay, VPrintf and
    // Printf.
    EXPECT_EQ(served, 11u);
}

} // namespace
