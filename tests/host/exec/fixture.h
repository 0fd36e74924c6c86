// The fixture of the host's exec tests: what a test may change of exec, put back after it.
#pragma once

#include "host/exec.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace exec_testing {

class ExecTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("AMIGA_HOST_LIBRARIES");
        host::SetIdleHook(nullptr);
    }
};

} // namespace exec_testing
