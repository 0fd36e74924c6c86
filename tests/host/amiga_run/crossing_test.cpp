// Tests of the crossing's trace: with AMIGA_HOST_TRACE=calls, one line on standard error for each
// call the program makes into the host, with its library, name, arguments and result, and the
// calls under way when the program ended; and each value as the trace shows it.
#include "host/amiga_run/crossing.h"

#include "host/amiga_run/slot_calls.h"
#include "tests/host/amiga_run/test_programs.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using amiga_run_test::RunTestProgram;
using testing_support::TempRoot;

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool EndsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The line of a call that begins so, and its place among lines; lines.size() when none does.
size_t LineOf(const std::vector<std::string> &lines, const std::string &start) {
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind(start, 0) != 0) {
        ++at;
    }
    return at;
}

TEST(CrossingTest, EveryCrossingIsOneLineOfTheTrace) {
    TempRoot root;
    testing_support::ProcessResult run =
        RunTestProgram("printf", {}, {{"AMIGA_HOST_TRACE", "calls"}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out.find("C library first\n"), 0u) << "the program's output is as before";
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    for (const std::string &line : lines) {
        EXPECT_EQ(line.rfind("amiga-run: ", 0), 0u) << line;
    }
    // The program's start-up code first takes exec's interface and opens the C library.
    EXPECT_EQ(lines[0], "amiga-run: exec.library Obtain() = 1");
    EXPECT_EQ(lines[1].rfind("amiga-run: exec.library OpenLibrary(\"newlib.library\", 52) = 0x", 0),
              0u)
        << lines[1];
    const size_t first = LineOf(lines, "amiga-run: newlib.library printf(\"C library first\\n\")");
    const size_t printf = LineOf(lines, "amiga-run: dos.library Printf(\"%ld|%5ld|");
    const size_t vprintf = LineOf(lines, "amiga-run: dos.library VPrintf(\"%ld %s %lc\\n\", 0x");
    ASSERT_LT(vprintf, lines.size()) << run.err;
    EXPECT_LT(first, printf);
    EXPECT_LT(printf, vprintf);
    EXPECT_EQ(lines[first], "amiga-run: newlib.library printf(\"C library first\\n\") = 16");
    EXPECT_TRUE(EndsWith(lines[vprintf], ") = 10")) << lines[vprintf];
    // newlib's start-up comes back with main()'s result once everything is given back, and the
    // program's start-up code gives back the C library.
    ASSERT_GE(lines.size(), 4u);
    const std::string &startUp = lines[lines.size() - 4];
    EXPECT_EQ(startUp.rfind("amiga-run: newlib.library Startup(", 0), 0u) << startUp;
    EXPECT_TRUE(EndsWith(startUp, ") = 0")) << startUp;
    EXPECT_EQ(lines[lines.size() - 3].rfind("amiga-run: exec.library DropInterface(0x", 0), 0u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("amiga-run: exec.library CloseLibrary(0x", 0), 0u);
    EXPECT_EQ(lines.back(), "amiga-run: exec.library Release() = 0");
}

// A program that ends inside a call, here as its script runs out while the file requester
// waits, has each call it was in traced too, innermost first.
TEST(CrossingTest, TheCallsUnderWayWhenTheProgramEndsAreTraced) {
    TempRoot root;
    TempRoot::Write(root.path() / "script.txt", "");
    testing_support::ProcessResult run =
        RunTestProgram("tags", {},
                       {{"AMIGA_HOST_TRACE", "calls"},
                        {"AMIGA_HOST_INPUT", (root.path() / "script.txt").string()}},
                       testing_support::AtExit::MayHold);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    const std::string &inner = lines[lines.size() - 2];
    EXPECT_EQ(inner.rfind("amiga-run: asl.library AslRequestTags(0x", 0), 0u) << inner;
    EXPECT_TRUE(EndsWith(inner, "), which ended the program")) << inner;
    EXPECT_EQ(lines.back().rfind("amiga-run: newlib.library Startup(", 0), 0u) << lines.back();
    EXPECT_TRUE(EndsWith(lines.back(), "), which ended the program")) << lines.back();
}

// Each crossing gives back the stack it took on either side: many of them in a row leave the
// program's and the host's as they were.
TEST(CrossingTest, ManyCrossingsInARowComeBackEachTime) {
    TempRoot root;
    testing_support::ProcessResult run = RunTestProgram("crossings", {"100000"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
}

TEST(CrossingTest, ATraceOfSomethingElseIsRefused) {
    TempRoot root;
    testing_support::ProcessResult run =
        RunTestProgram("arguments", {}, {{"AMIGA_HOST_TRACE", "calls,everything"}});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "AMIGA_HOST_TRACE=calls,everything: \"everything\" is nothing to trace; it "
                       "takes calls\n");
}

TEST(CrossingTest, EachValueShowsAsItsTypeReads) {
    const char *texts[] = {"plain", "quote \" and \\ back", "line\nbreak\x01", nullptr,
                           "0123456789012345678901234567890123456789012345678901234567890123"};
    const std::string shown[] = {
        R"("plain")",
        R"("quote \" and \\ back")",
        R"("line\nbreak\x01")",
        "NULL",
        R"("012345678901234567890123456789012345678901234567890123456789"...)",
    };
    for (size_t i = 0; i < std::size(texts); ++i) {
        std::string line;
        host::amiga_run::ShowText(texts[i], line);
        EXPECT_EQ(line, shown[i]);
    }
    std::string line;
    host::amiga_run::ShowValue<const void *>(0x1000, line);
    line += ' ';
    host::amiga_run::ShowValue<struct Window *>(0, line);
    line += ' ';
    host::amiga_run::ShowValue<short>(0xFFFE, line);
    line += ' ';
    host::amiga_run::ShowValue<unsigned char>(0x1FF, line);
    line += ' ';
    host::amiga_run::ShowValue<int>(0xFFFFFFFF, line);
    line += ' ';
    host::amiga_run::ShowValue<unsigned>(0xFFFFFFFF, line);
    EXPECT_EQ(line, "0x00001000 NULL -2 255 -1 4294967295");
}

} // namespace
