// Tests of dos's calls as the program makes them, through a test program: Printf and VPrintf,
// whose words amiga-run hands over as such, among the C library's output.
#include "tests/host/amiga_run/test_programs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using amiga_run_test::RunTestProgram;
using testing_support::TempRoot;

// Printf's arguments come from the stack and VPrintf's from the array, each a 32-bit word, and
// both keep their places among the C library's output.
TEST(DosCallsTest, PrintfAndVPrintfFormatTheProgramsWords) {
    TempRoot root;
    testing_support::ProcessResult run = RunTestProgram("printf");
    EXPECT_EQ(run.out, "C library first\n"
                       "42|   -7|ab  |ff|end|0000beef\n"
                       "3 three x\n"
                       "C library last: 30 and 10 characters\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

} // namespace
