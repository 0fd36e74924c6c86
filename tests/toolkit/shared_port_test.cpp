// The idiom DrainAndCloseWindow serves: two windows on one port that the program made, closed one
// after the other with a message of the first still queued, then the port deleted by its maker.
// The strict host ends a run that frees the port twice or answers a message wrongly, and names
// whatever the program still holds at exit.
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SharedPortTest, TwoWindowsOnTheCallersPortCloseInTurnAndTheCallerDeletesThePort) {
    fs::path dir = fs::temp_directory_path() / ("shared-port-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A click into the first window: its press is taken, its release left in the port.
    std::ofstream(dir / "input.txt") << "click 100 80\n";
    testing_support::ProcessResult run =
        testing_support::RunProcess({SHARED_PORT_PROGRAM}, {{"AMIGA_HOST_DISPLAY", "headless"},
                                                            {"AMIGA_HOST_INPUT", dir / "input.txt"},
                                                            {"AMIGA_HOST_SCREEN", "640x480"}});
    fs::remove_all(dir);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "8 code 104 window 0\nclose window now!!\nclose window now!!\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
