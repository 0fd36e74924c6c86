// Tests of newlib.library as the program sees it: its start-up, which runs the constructors
// before main() and the destructors after it, the C library's file calls on the host's volumes,
// and errno and strerror with newlib's values and texts.
#include "tests/host/amiga_run/test_programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using amiga_run_test::RunTestProgram;
using testing_support::TempRoot;

TEST(NewlibTest, ConstructorsRunBeforeMainAndDestructorsAfterIt) {
    for (const char *status : {"0", "3"}) {
        SCOPED_TRACE(status);
        TempRoot root;
        testing_support::ProcessResult run = RunTestProgram("constructors", {status});
        const size_t a = run.out.find("constructor A, main to come\n");
        const size_t b = run.out.find("constructor B, main to come\n");
        const size_t main = run.out.find("main after 2 constructors\n");
        const size_t destructor = run.out.find("destructor, main returned\n");
        ASSERT_NE(a, std::string::npos) << run.out;
        ASSERT_NE(b, std::string::npos) << run.out;
        ASSERT_NE(main, std::string::npos) << run.out;
        ASSERT_NE(destructor, std::string::npos) << run.out;
        EXPECT_GT(destructor, main);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << "each once: " << run.out;
        EXPECT_EQ(run.exitStatus, std::stoi(status));
    }
}

// The calls reach the host's C library through the volume mapping: the file is written, read,
// renamed and removed in the host root.
TEST(NewlibTest, TheFileCallsWorkOnTheHostsVolumes) {
    TempRoot root;
    testing_support::ProcessResult run = RunTestProgram("files");
    EXPECT_EQ(run.out, "written: error 0, closed 0\n"
                       "stat 0: 23 bytes, a file 1\n"
                       "read 23: line one\n"
                       "line 2 of two\n"
                       "first line 8 long\n"
                       "renamed 0, old name opens 0\n"
                       "mode changed 0\n"
                       "removed 0, stat after -1\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(std::filesystem::exists(root.path() / "ENV" / "Brindmark" / "written.txt"));
    EXPECT_FALSE(std::filesystem::exists(root.path() / "ENV" / "Brindmark" / "moved.txt"));
}

// What a save does on a file it holds, and the drawer's listing, in newlib's layouts: the status
// through the descriptor is the name's, a place counted back from the end is read from there, and
// each entry comes with its length and kind, a name with a letter beyond ASCII in the platform's
// spelling, one byte a letter.
TEST(NewlibTest, ASavesCallsSeeTheHeldFileAndTheDrawerAsTheProgramHasThem) {
    TempRoot root;
    const std::filesystem::path drawer = root.path() / "ENV" / "Brindmark";
    std::filesystem::create_directory(drawer / "Sub");
    TempRoot::Write(drawer / "M\xc3\xbcll", "");
    testing_support::ProcessResult run = RunTestProgram("saves");
    EXPECT_EQ(run.out, "flushed 0\n"
                       "fstat 0: 20 bytes, a file 1\n"
                       "the name leads to it 1\n"
                       "mode changed 0\n"
                       "closed 0\n"
                       "mode 600\n"
                       "sought 0\n"
                       "read from 6 before the end: 30000\n"
                       "5 entries, closed 0\n"
                       "listed held.txt: 8 long, a file\n"
                       "listed Sub: 3 long, a drawer\n"
                       "listed M\xfcll: 4 long, a file\n"
                       "a missing drawer listed 0, errno 2\n"
                       "moved aabcdf, compared 0, name at 13, paused 0\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(std::filesystem::status(drawer / "held.txt").permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// ENAMETOOLONG is 63 in newlib and 36 in the host's C library, EAGAIN 35 and 11; the program
// sees newlib's values and texts only, and its own errno stays across a call that succeeds.
TEST(NewlibTest, ErrnoAndItsTextAreNewlibs) {
    TempRoot root;
    testing_support::ProcessResult run = RunTestProgram("errno");
    EXPECT_EQ(run.out, "a name too long: 63 File or path name too long\n"
                       "no such file: 2 No such file or directory\n"
                       "a drawer: 21 Is a directory\n"
                       "set by the program: 35 No more processes\n"
                       "an unknown value: []\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

} // namespace
