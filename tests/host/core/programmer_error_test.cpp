// Tests of host/core/programmer_error.cpp: a programmer error names the check's file and line
// and why, on standard error, and aborts.
#include "host/core/programmer_error.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(ProgrammerErrorTest, SaysWhereAndWhyAndAborts) {
    EXPECT_EXIT(HOST_PROGRAMMER_ERROR("CloseWindow of a window that is not open"),
                testing::KilledBySignal(SIGABRT),
                "^[^\n]*programmer_error_test\\.cpp:[0-9]+: CloseWindow of a window that is not "
                "open\n");
}

} // namespace
