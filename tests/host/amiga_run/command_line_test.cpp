// Tests of the shell's command line both ways: the words amiga-run passes come back as the same
// words in main()'s argv, and argument strings as a shell writes them read as it means them.
#include "host/amiga_run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::amiga_run::ArgumentString;
using host::amiga_run::CommandWords;
using Words = std::vector<std::string>;

Words Read(const std::string &line) {
    return CommandWords(line.c_str(), static_cast<uint32_t>(line.size()));
}

TEST(CommandLineTest, EveryWordComesBackAsItWasGiven) {
    const Words rows[] = {
        {},
        {"one"},
        {"a", "bc", "d"},
        {"two words", "tab\there"},
        {"", "empty before"},
        {"say \"hi\"", "*star*", "**"},
        {"line\nbreak"},
        {"ENV:Brindmark/BrindmarkSetup.prefs", "Work:My Pictures/logo.png"},
    };
    for (const Words &words : rows) {
        std::string line = ArgumentString(words);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.back(), '\n');
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line only";
        EXPECT_EQ(Read(line), words);
    }
}

TEST(CommandLineTest, ALineReadsAsTheShellMeansIt) {
    const struct {
        std::string line;
        Words words;
    } rows[] = {
        {"  a   b \n", {"a", "b"}},
        {"\"x y\" z\n", {"x y", "z"}},
        {"\"*\"q*\"\"\n", {"\"q\""}},
        {"\"a*Nb*ec\"\n", {"a\nb\033c"}},
        {"ab\"c d\n", {"ab\"c", "d"}},
        {"first\nsecond\n", {"first"}},
        {"\"never closed\n", {"never closed"}},
        {"\"\"\n", {""}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(Read(row.line), row.words);
    }
    // Only the length given is read, whatever follows it.
    EXPECT_EQ(CommandWords("abc def\n", 3), Words{"abc"});
}

} // namespace
