// The fixture of the tests that drive the host's screen in their own process: each test gets a
// fresh 640 x 480 headless screen that plays an empty input script, with no injected failure,
// and the screen is discarded after it, whatever the test left open.
#pragma once

#include "host/intuition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testing_support {

class HeadlessScreenTest : public testing::Test {
protected:
    void SetUp() override {
        script_ = std::filesystem::temp_directory_path() /
                  ("headless-screen-" + std::to_string(getpid()) + ".txt");
        std::ofstream{script_};
        setenv("AMIGA_HOST_DISPLAY", "headless", 1);
        setenv("AMIGA_HOST_INPUT", script_.c_str(), 1);
        setenv("AMIGA_HOST_SCREEN", "640x480", 1);
        unsetenv("AMIGA_HOST_FAIL");
    }
    void TearDown() override {
        host::DiscardScreen();
        std::filesystem::remove(script_);
    }

private:
    std::filesystem::path script_;
};

} // namespace testing_support
