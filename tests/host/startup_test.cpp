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
    EXPECT_EQ(result.err, "exec: OpenLibrary of dos.library gives NULL, as AMIGA_HOST_LIBRARIES "
                          "says: dos.library=missing\n");
}

TEST(StartUpTest, WithoutExecLibraryTheProgramDoesNotStart) {
    testing_support::ProcessResult result = testing_support::RunProcess(
        {STARTUP_PROBE}, {{"AMIGA_HOST_LIBRARIES", "exec.library=nointerface"}});
    EXPECT_EQ(result.exitStatus, 20);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("exec.library"), std::string::npos);
}

// Every kind of resource a program can keep is named at exit, each on a line of its own.
TEST(StartUpTest, EveryResourceTheProgramKeptIsReportedAtExit) {
    const struct {
        const char *kept;
        const char *report;
    } rows[] = {
        {"library", "exec: intuition.library: 1 open(s), 0 interface(s) still held at exit\n"},
        {"interface", "exec: graphics.library: 1 open(s), 1 interface(s) still held at exit\n"},
        {"port", "exec: 1 message port still held at exit\n"},
        {"signal", "exec: 1 signal bit still held at exit\n"},
        {"lock", "dos: 1 file lock still held at exit\n"},
        {"screen", "intuition: 1 lock on the default public screen still held at exit\n"},
        {"window", "intuition: window \"Kept\" still held at exit\n"},
        {"chain", "gadtools: 1 gadget chain still held at exit\n"},
        {"visualinfo", "gadtools: 1 visual information still held at exit\n"},
        {"requester", "asl: 1 file requester still held at exit\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kept);
        testing_support::ProcessResult result = testing_support::RunProcess(
            {STARTUP_PROBE, row.kept},
            {{"AMIGA_HOST_DISPLAY", "headless"}, {"AMIGA_HOST_INPUT", "/dev/null"}},
            testing_support::AtExit::MayHold);
        EXPECT_EQ(result.exitStatus, 7) << result.err;
        EXPECT_EQ(result.err, row.report);
    }
}

} // namespace
