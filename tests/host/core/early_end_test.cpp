// Tests of host/core/early_end.cpp: a program the host ends early exits with the status given,
// and the report at exit keeps quiet about what it held then, which an ordinary exit reports.
#include "host/core/early_end.h"

#include <gtest/gtest.h>
#include <proto/exec.h>

#include <cstdlib>

namespace {

void KeepALibraryOpen() {
    IExec->OpenLibrary("intuition.library", 0);
}

TEST(EarlyEndTest, EndsWithTheStatusGivenAndNoReportOfWhatIsHeld) {
    EXPECT_EXIT(
        {
            KeepALibraryOpen();
            host::EndProgram(5);
        },
        testing::ExitedWithCode(5), "^$");
    EXPECT_EXIT(
        {
            KeepALibraryOpen();
            std::exit(5);
        },
        testing::ExitedWithCode(5),
        "intuition.library: 1 open\\(s\\), 0 interface\\(s\\) still held at exit");
}

} // namespace
