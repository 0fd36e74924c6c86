// Tests of the start-up code, through a small program run as a child process.
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace {

TEST(StartUpTest, ExecAndDosAreReadyBeforeMainAndGivenBackAtExit) {
    testing_support::ProcessResult result = testing_support::RunProcess({STARTUP_PROBE});
    EXPECT_EQ(result.exitStatus, 7) << "main's result is the exit status";
    EXPECT_EQ(result.out, "static: exec 1 dos 1\nmain: dos 1\n");
    EXPECT_EQ(result.err, "") << "nothing is left open at exit";
}

TEST(StartUpTest, WithoutDosLibraryIdosStaysNull) {
    testing_support::ProcessResult result = testing_support::RunProcess(
        {STARTUP_PROBE}, {{"AMIGA_HOST_LIBRARIES", "dos.library=missing"}});
    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_EQ(result.out, "static: exec 1 dos 0\nmain: no dos\n");
    EXPECT_EQ(result.err, "");
}

TEST(StartUpTest, WithoutExecLibraryTheProgramDoesNotStart) {
    testing_support::ProcessResult result = testing_support::RunProcess(
        {STARTUP_PROBE}, {{"AMIGA_HOST_LIBRARIES", "exec.library=nointerface"}});
    EXPECT_EQ(result.exitStatus, 20);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("exec.library"), std::string::npos);
}

TEST(StartUpTest, ALibraryTheProgramKeptOpenIsReportedAtExit) {
    testing_support::ProcessResult result = testing_support::RunProcess(
        {STARTUP_PROBE, "keep"}, {}, testing_support::AtExit::MayHold);
    EXPECT_EQ(result.exitStatus, 7);
    EXPECT_EQ(result.err,
              "exec: intuition.library: 1 open(s), 0 interface(s) still held at exit\n");
}

} // namespace
