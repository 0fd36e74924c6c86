// Tests of the calls of intuition, graphics, gadtools and asl as the program makes them, through
// a test program: the variadic calls whose tags lie on the caller's stack.
#include "tests/host/amiga_run/test_programs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using amiga_run_test::RunTestProgram;
using testing_support::TempRoot;

// Every tag the program passed on its stack arrived: the window's size, place and title, the
// cycle gadget's labels and its choice set and read back, and, in the dump taken while the file
// requester was shown, the requester's title and file.
TEST(DirectCallsTest, TagsOnTheCallersStackReachTheHostsTagListCalls) {
    TempRoot root;
    const std::string dump = (root.path() / "shown.json").string();
    TempRoot::Write(root.path() / "script.txt", "dump " + dump + "\nkey Escape\n");
    testing_support::ProcessResult run =
        RunTestProgram("tags", {}, {{"AMIGA_HOST_INPUT", (root.path() / "script.txt").string()}});
    EXPECT_EQ(run.out, "window \"Tags\", 240 x 90 at 30, 40\n"
                       "cycle gadget 7 made at 2\n"
                       "cycle gadget set to 1\n"
                       "pens 3 and 2, drawing at 50, 60\n"
                       "file requester answered 0\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);

    const nlohmann::json shown = nlohmann::json::parse(std::ifstream(dump));
    ASSERT_EQ(shown["windows"].size(), 2u);
    const nlohmann::json &requester = shown["windows"][0];
    EXPECT_EQ(requester["title"], "Pick a file");
    std::string file;
    std::string drawer;
    for (const nlohmann::json &gadget : requester["gadgets"]) {
        if (gadget["kind"] == "string") {
            (gadget["label"] == "File" ? file : drawer) = gadget["text"];
        }
    }
    EXPECT_EQ(file, "start.txt");
    EXPECT_EQ(drawer, "ENV:");
    const nlohmann::json &window = shown["windows"][1];
    EXPECT_EQ(window["title"], "Tags");
    ASSERT_EQ(window["gadgets"].size(), 1u);
    EXPECT_EQ(window["gadgets"][0]["labels"], nlohmann::json::array({"One", "Two", "Three"}));
    EXPECT_EQ(window["gadgets"][0]["active"], 1);
}

} // namespace
