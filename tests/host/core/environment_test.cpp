// The host's settings refused: every AMIGA_HOST_* variable, given a value it cannot take, ends
// the run with status 2 and one line that names the variable, the value and what it takes.
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

TEST(SettingRefusalTest, EveryVariableRefusesWhatItCannotTakeInOneLineWithStatusTwo) {
    TempRoot root;
    const std::string script = (root.path() / "close.txt").string();
    // The editor window's close gadget on the default screen: the run ends at once with 0.
    TempRoot::Write(script, "click 167 145\n");
    const std::string file = (root.path() / "a-file").string();
    TempRoot::Write(file, "");

    struct Case {
        const char *variable;
        std::string value;
        const char *why;
        std::string shown = ""; // the value as the line shows it, when it is not the value
    };
    const Case cases[] = {
        {"AMIGA_HOST_ROOT", file, "not a folder"},
        {"AMIGA_HOST_DISPLAY", "vnc", "no such display"},
        {"AMIGA_HOST_DISPLAY", "SDL", "no such display"},
        {"AMIGA_HOST_INPUT", "/nonexistent/script.txt", "cannot read"},
        {"AMIGA_HOST_INPUT", root.path().string(), "cannot read"},
        {"AMIGA_HOST_SCREEN", "0x0", "a side out of range"},
        {"AMIGA_HOST_SCREEN", "1x1", "a side out of range"},
        {"AMIGA_HOST_SCREEN", "63x480", "a side out of range"},
        {"AMIGA_HOST_SCREEN", "640x4097", "a side out of range"},
        {"AMIGA_HOST_SCREEN", "65536x65536", "a side out of range"},
        {"AMIGA_HOST_SCREEN", "99999999999999999999x480", "a side out of range"},
        {"AMIGA_HOST_SCREEN", "640", "not WIDTHxHEIGHT"},
        {"AMIGA_HOST_SCREEN", "640x", "not WIDTHxHEIGHT"},
        {"AMIGA_HOST_SCREEN", "x480", "not WIDTHxHEIGHT"},
        {"AMIGA_HOST_SCREEN", "640x480x2", "not WIDTHxHEIGHT"},
        {"AMIGA_HOST_SCREEN", "-640x480", "not WIDTHxHEIGHT"},
        {"AMIGA_HOST_SCREEN", " 640x480", "not WIDTHxHEIGHT"},
        {"AMIGA_HOST_SCREEN", "640X480", "not WIDTHxHEIGHT"},
        {"AMIGA_HOST_SCREEN", "640\nx480", "not WIDTHxHEIGHT", "640?x480"},
        {"AMIGA_HOST_SCALE", "2abc", "not a whole number"},
        {"AMIGA_HOST_SCALE", "-1", "not a whole number"},
        {"AMIGA_HOST_SCALE", "2.0", "not a whole number"},
        {"AMIGA_HOST_SCALE", "0", "out of range"},
        {"AMIGA_HOST_SCALE", "9", "out of range"},
        {"AMIGA_HOST_SCALE", "16", "out of range"},
        {"AMIGA_HOST_SCALE", "99999999999999999999", "out of range"},
        {"AMIGA_HOST_LIBRARIES", "garbage", "is not name=VALUE"},
        {"AMIGA_HOST_LIBRARIES", "dos.library=missing,garbage", "is not name=VALUE"},
        {"AMIGA_HOST_LIBRARIES", "icon.libary=missing", "is no library of the host"},
        {"AMIGA_HOST_LIBRARIES", "icon.library=new", "has no version"},
        {"AMIGA_HOST_LIBRARIES", "dos.library=70000", "has no version"},
        {"AMIGA_HOST_LIBRARIES", "dos.library=-1", "has no version"},
        {"AMIGA_HOST_LIBRARIES", "dos.library=", "has no version"},
        {"AMIGA_HOST_RENAME", "replace", "no such rename"},
        {"AMIGA_HOST_RENAME", "POSIX", "no such rename"},
        {"AMIGA_HOST_FAIL", "Nonsense", "no operation that can fail"},
        {"AMIGA_HOST_FAIL", "openwindow", "no operation that can fail"},
        {"AMIGA_HOST_FAIL", "OpenWindow:0", "has no count"},
        {"AMIGA_HOST_FAIL", "OpenWindow:2abc", "has no count"},
        {"AMIGA_HOST_FAIL", "OpenWindow:", "has no count"},
    };
    for (const Case &row : cases) {
        // The scale belongs to the SDL presenter's window, but it is refused the same way
        // whichever presenter runs, before any display is needed.
        std::vector<const char *> displays = {"headless"};
        if (std::string(row.variable) == "AMIGA_HOST_SCALE" && HOST_WITH_SDL) {
            displays.push_back("sdl");
        }
        for (const char *display : displays) {
            SCOPED_TRACE(std::string(row.variable) + "=" + row.value + " under " + display);
            std::vector<std::pair<std::string, std::string>> env = {
                {"AMIGA_HOST_DISPLAY", display},
                {"AMIGA_HOST_INPUT", script},
                {"AMIGA_HOST_ROOT", root.path().string()},
                {row.variable, row.value}};
            testing_support::ProcessResult run =
                testing_support::RunProcess({testing_support::EditorPath()}, env);
            EXPECT_EQ(run.exitStatus, 2) << run.err;
            const std::string shown = row.shown.empty() ? row.value : row.shown;
            EXPECT_EQ(run.err.rfind(std::string(row.variable) + "=" + shown + ": ", 0), 0u)
                << run.err;
            EXPECT_NE(run.err.find(row.why), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("; it takes "), std::string::npos) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_EQ(run.out, "");
        }
    }

    // The same run with every variable unset or empty, which counts as unset, ends well: the
    // refusals above are the values', not the run's.
    for (const char *empty :
         {"AMIGA_HOST_SCREEN", "AMIGA_HOST_LIBRARIES", "AMIGA_HOST_FAIL", "AMIGA_HOST_RENAME"}) {
        testing_support::ProcessResult run = testing_support::RunProcess(
            {testing_support::EditorPath()}, {{"AMIGA_HOST_DISPLAY", "headless"},
                                              {"AMIGA_HOST_INPUT", script},
                                              {"AMIGA_HOST_ROOT", root.path().string()},
                                              {empty, ""}});
        EXPECT_EQ(run.exitStatus, 0) << empty << ": " << run.err;
        EXPECT_EQ(run.err, "") << empty;
    }
    EXPECT_FALSE(fs::exists(root.livePrefs()));
}

// A setting that takes away a part the program needs (a library, its interface, the screen) is
// no mistake of the program's: the run ends as the program ends it, and the host adds one line
// on standard error that names the setting as the cause.
TEST(SettingRefusalTest, WhatASettingTakesAwayIsNamedInOneLine) {
    TempRoot root;
    const std::string script = (root.path() / "close.txt").string();
    TempRoot::Write(script, "click 167 145\n");
    const struct {
        const char *variable;
        const char *value;
        std::string said;
    } rows[] = {
        {"AMIGA_HOST_LIBRARIES", "datatypes.library=missing",
         "exec: OpenLibrary of datatypes.library gives NULL, as AMIGA_HOST_LIBRARIES says: "
         "datatypes.library=missing\n"},
        {"AMIGA_HOST_LIBRARIES", "intuition.library=49",
         "exec: OpenLibrary version 50 of intuition.library gives NULL, as AMIGA_HOST_LIBRARIES "
         "says: intuition.library=49\n"},
        {"AMIGA_HOST_LIBRARIES", "graphics.library=nointerface",
         "exec: GetInterface of graphics.library gives NULL, as AMIGA_HOST_LIBRARIES says: "
         "graphics.library=nointerface\n"},
        {"AMIGA_HOST_SCREEN", "none",
         "intuition: there is no default public screen, as AMIGA_HOST_SCREEN=none says: "
         "LockPubScreen and OpenWindowTagList give NULL\n"},
    };
    const std::vector<std::pair<std::string, std::string>> common = {
        {"AMIGA_HOST_DISPLAY", "headless"},
        {"AMIGA_HOST_INPUT", script},
        {"AMIGA_HOST_ROOT", root.path().string()}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.variable) + "=" + row.value);
        std::vector<std::pair<std::string, std::string>> env = common;
        env.push_back({row.variable, row.value});
        testing_support::ProcessResult run =
            testing_support::RunProcess({testing_support::EditorPath()}, env);
        EXPECT_EQ(run.exitStatus, 20);
        EXPECT_EQ(run.err, row.said);
    }
    // A version the setting gives that still meets what the program asks for says nothing.
    std::vector<std::pair<std::string, std::string>> env = common;
    env.push_back({"AMIGA_HOST_LIBRARIES", "intuition.library=50"});
    testing_support::ProcessResult run =
        testing_support::RunProcess({testing_support::EditorPath()}, env);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

// Each setting's limits: the last value it takes runs, the first past it is refused, and a number
// too long for a long, or one that only a cut to fewer bits would bring into range, is refused
// on every CPU.
TEST(SettingRefusalTest, EachLimitIsTakenAndTheFirstValuePastItRefused) {
    TempRoot root;
    const std::string script = (root.path() / "dump.txt").string();
    const std::string dump = (root.path() / "screen.json").string();
    TempRoot::Write(script, "dump " + dump + "\n");

    struct Case {
        const char *variable;
        const char *value;
        bool taken;
        int width = 0, height = 0; // the screen a taken AMIGA_HOST_SCREEN gives
    };
    const Case cases[] = {
        {"AMIGA_HOST_SCREEN", "64x64", true, 64, 64},
        {"AMIGA_HOST_SCREEN", "4096x4096", true, 4096, 4096},
        {"AMIGA_HOST_SCREEN", "64x4096", true, 64, 4096},
        {"AMIGA_HOST_SCREEN", "63x64", false},
        {"AMIGA_HOST_SCREEN", "64x63", false},
        {"AMIGA_HOST_SCREEN", "4097x480", false},
        {"AMIGA_HOST_SCREEN", "640x4097", false},
        {"AMIGA_HOST_SCREEN", "4294967360x480", false}, // 2^32 + 64
        {"AMIGA_HOST_SCREEN", "640x18446744073709551680", false},
        {"AMIGA_HOST_SCALE", "1", true},
        {"AMIGA_HOST_SCALE", "8", true},
        {"AMIGA_HOST_SCALE", "0", false},
        {"AMIGA_HOST_SCALE", "9", false},
        {"AMIGA_HOST_SCALE", "4294967297", false}, // 2^32 + 1
        {"AMIGA_HOST_SCALE", "9223372036854775808", false},
        {"AMIGA_HOST_LIBRARIES", "dos.library=0", true},
        {"AMIGA_HOST_LIBRARIES", "dos.library=65535", true},
        {"AMIGA_HOST_LIBRARIES", "dos.library=65536", false},
        {"AMIGA_HOST_LIBRARIES", "dos.library=65587", false}, // 65536 + 51
        {"AMIGA_HOST_LIBRARIES", "dos.library=4294967347", false},
        {"AMIGA_HOST_LIBRARIES", "dos.library=99999999999999999999", false},
        {"AMIGA_HOST_FAIL", "OpenWindow:1", true},
        {"AMIGA_HOST_FAIL", "OpenWindow:99999999999999999999", true},
        {"AMIGA_HOST_FAIL", "OpenWindow:0", false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.variable) + "=" + row.value);
        fs::remove(dump);
        testing_support::ProcessResult run =
            testing_support::RunProcess({testing_support::EditorPath()},
                                        {{"AMIGA_HOST_DISPLAY", "headless"},
                                         {"AMIGA_HOST_INPUT", script},
                                         {"AMIGA_HOST_ROOT", root.path().string()},
                                         {row.variable, row.value}},
                                        testing_support::AtExit::MayHold);
        const bool refused = run.err.rfind(std::string(row.variable) + "=", 0) == 0 &&
                             run.err.find("; it takes ") != std::string::npos;
        EXPECT_EQ(refused, !row.taken) << run.err;
        EXPECT_EQ(run.exitStatus == 2, !row.taken) << run.err;
        if (row.width != 0) {
            std::ifstream in(dump);
            const nlohmann::json shown = nlohmann::json::parse(in, nullptr, false);
            ASSERT_TRUE(shown.is_object()) << run.err;
            EXPECT_EQ(shown["screen"]["width"], row.width);
            EXPECT_EQ(shown["screen"]["height"], row.height);
        }
    }
}

} // namespace
