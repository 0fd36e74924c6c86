// Tests of exec as the program sees it: the start-up code entered with the exec base, the
// libraries opened and closed and their interfaces, the loader's own ones among them.
#include "host/amiga_run/exec_calls.h"

#include "host/amiga_run/crossing.h"
#include "host/amiga_run/interfaces.h"
#include "host/exec.h"
#include "tests/host/amiga_run/test_programs.h"

#include <exec/execbase.h>
#include <proto/exec.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using amiga_run_test::RunTestProgram;
using host::amiga_run::CloseLibraryForProgram;
using host::amiga_run::DropInterfaceForProgram;
using host::amiga_run::GetInterfaceForProgram;
using host::amiga_run::OpenLibraryForProgram;
using testing_support::TempRoot;

// The start-up code of a program runs its main() with the words of the command line and ends
// with its result, after giving back every library it opened.
TEST(ExecCallsTest, TheProgramRunsFromItsStartUpToItsExitStatus) {
    const struct {
        std::vector<std::string> arguments;
        std::string out;
        int status;
    } rows[] = {
        {{}, "", 0},
        {{"7"}, "1 [7]\n", 7},
        {{"255", "two words", ""}, "1 [255]\n2 [two words]\n3 []\n", 255},
        {{"12x", "say \"hi\"*"}, "1 [12x]\n2 [say \"hi\"*]\n", 12},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.out);
        TempRoot root;
        testing_support::ProcessResult run = RunTestProgram("arguments", row.arguments);
        EXPECT_EQ(run.out, "0 [" + amiga_run_test::TestProgram("arguments") + "]\n" + row.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.exitStatus, row.status);
    }
}

// In the loader's own process: the exec base as the program's start-up code finds it, and the
// libraries the loader serves itself.
class OwnLibrariesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        host::amiga_run::PrepareCrossing(32768);
        execBase_ = reinterpret_cast<ExecBase *>(host::amiga_run::MakeExecBase());
    }
    static ExecBase *execBase_;
};
ExecBase *OwnLibrariesTest::execBase_ = nullptr;

TEST_F(OwnLibrariesTest, TheExecBaseHoldsExecsInterfaceAndVersion) {
    ASSERT_NE(execBase_, nullptr);
    EXPECT_STREQ(execBase_->LibNode.lib_Node.ln_Name, "exec.library");
    EXPECT_EQ(execBase_->LibNode.lib_Version,
              host::amiga_run::FindPlatformLibrary("exec.library")->version);
    const auto *iface = host::amiga_run::FindInterface(
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(execBase_->MainInterface)));
    ASSERT_NE(iface, nullptr);
    EXPECT_STREQ(iface->library->name, "exec.library");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(execBase_->MainInterface->Data.LibBase),
              reinterpret_cast<uintptr_t>(execBase_));
}

TEST_F(OwnLibrariesTest, AnOwnLibraryOpensUpToItsVersionAndGivesItsOneInterface) {
    for (const char *name : {"newlib.library", "utility.library"}) {
        SCOPED_TRACE(name);
        const host::amiga_run::PlatformLibrary *library =
            host::amiga_run::FindPlatformLibrary(name);
        ASSERT_NE(library, nullptr);
        EXPECT_TRUE(library->own);
        Library *base = OpenLibraryForProgram(name, library->version);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->lib_Version, library->version);
        EXPECT_EQ(base->lib_Revision, library->revision);
        EXPECT_EQ(base->lib_OpenCnt, 1);
        EXPECT_EQ(OpenLibraryForProgram(name, library->version + 1u), nullptr);

        Interface *main = GetInterfaceForProgram(base, "main", 1, nullptr);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(GetInterfaceForProgram(base, "main", 1, nullptr), main);
        EXPECT_EQ(GetInterfaceForProgram(base, "main", 2, nullptr), nullptr);
        EXPECT_EQ(GetInterfaceForProgram(base, "other", 1, nullptr), nullptr);
        EXPECT_EQ(main->Data.PositiveSize, library->size);
        DropInterfaceForProgram(main); // counts nothing, as the loader keeps the one interface
        CloseLibraryForProgram(base);
        EXPECT_EQ(base->lib_OpenCnt, 0);
    }
    // Its name only in the platform's letter case, as exec's OpenLibrary takes names.
    EXPECT_EQ(OpenLibraryForProgram("Newlib.library", 0), nullptr);
}

TEST_F(OwnLibrariesTest, AHostLibraryComesFromTheHostsExecWithAPlatformInterfaceOverItsOwn) {
    Library *base = OpenLibraryForProgram("graphics.library", 48);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(host::OpenLibraryCount("graphics.library"), 1);
    Interface *main = GetInterfaceForProgram(base, "main", 1, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(host::InterfaceCount("graphics.library"), 1);
    EXPECT_EQ(main->Data.PositiveSize,
              host::amiga_run::FindPlatformLibrary("graphics.library")->size);
    EXPECT_EQ(GetInterfaceForProgram(base, "main", 1, nullptr), main) << "the same one again";
    DropInterfaceForProgram(main);
    DropInterfaceForProgram(main);
    CloseLibraryForProgram(base);
    EXPECT_EQ(host::OpenLibraryCount("graphics.library"), 0);
    EXPECT_EQ(host::InterfaceCount("graphics.library"), 0);
    EXPECT_EQ(OpenLibraryForProgram("graphics.library", 55), nullptr) << "newer than the host's";
}

} // namespace
