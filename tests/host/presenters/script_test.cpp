// Tests of host/presenters/script.cpp: what each line of a script becomes, and what a bad line
// is told, word for word, since people read those messages to mend their scripts.
#include "host/presenters/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::KeyPress;
using host::Script;
using host::ScriptCommand;
using Kind = ScriptCommand::Kind;

TEST(ScriptParse, GoodLinesGiveTheirCommands) {
    const struct {
        std::string line;
        Kind kind;
        int x, y;
        bool shift;
        KeyPress::Key key;
        std::string text;
        uint32_t ticks;
    } rows[] = {
        {"click 10 20", Kind::Click, 10, 20, false, KeyPress::Key::Character, "", 0},
        {"press 1 2 shift", Kind::Press, 1, 2, true, KeyPress::Key::Character, "", 0},
        {"release -3 +4", Kind::Release, -3, 4, false, KeyPress::Key::Character, "", 0},
        {"  move\t5 6   # where to", Kind::Move, 5, 6, false, KeyPress::Key::Character, "", 0},
        {"key Return", Kind::Key, 0, 0, false, KeyPress::Key::Return, "Return", 0},
        {"key RAmiga-X", Kind::Key, 0, 0, false, KeyPress::Key::ClearField, "RAmiga-X", 0},
        {"key End\r", Kind::Key, 0, 0, false, KeyPress::Key::End, "End", 0},
        {"key Tab shift", Kind::Key, 0, 0, true, KeyPress::Key::Tab, "Tab", 0},
        // One blank ends the verb; the rest is typed, blanks and '#' included.
        {"type  two  blanks # kept ", Kind::Type, 0, 0, false, KeyPress::Key::Character,
         " two  blanks # kept ", 0},
        {"type", Kind::Type, 0, 0, false, KeyPress::Key::Character, "", 0},
        {"type ", Kind::Type, 0, 0, false, KeyPress::Key::Character, "", 0},
        {"type\tx", Kind::Type, 0, 0, false, KeyPress::Key::Character, "x", 0},
        {"type caf\xC3\xA9 \xE6\x97\xA5", Kind::Type, 0, 0, false, KeyPress::Key::Character,
         "caf\xE9 ?", 0},
        {"ticks 0", Kind::Ticks, 0, 0, false, KeyPress::Key::Character, "", 0},
        {"ticks 50", Kind::Ticks, 0, 0, false, KeyPress::Key::Character, "", 50},
        {"ticks 4294967295", Kind::Ticks, 0, 0, false, KeyPress::Key::Character, "", UINT32_MAX},
#if HOST_WITH_PNG
        {"snapshot out.png # the screen", Kind::Snapshot, 0, 0, false, KeyPress::Key::Character,
         "out.png", 0},
#endif
        {"dump d.json", Kind::Dump, 0, 0, false, KeyPress::Key::Character, "d.json", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        std::vector<ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(Script::Parse("# first\n\n" + row.line + "\n", commands, error)) << error;
        ASSERT_EQ(commands.size(), 1u);
        const ScriptCommand &command = commands[0];
        EXPECT_EQ(command.kind, row.kind);
        EXPECT_EQ(command.line, 3);
        EXPECT_EQ(command.x, row.x);
        EXPECT_EQ(command.y, row.y);
        EXPECT_EQ(command.shift, row.shift);
        EXPECT_EQ(command.key.key, row.key);
        EXPECT_EQ(command.text, row.text);
        EXPECT_EQ(command.ticks, row.ticks);
    }
}

TEST(ScriptParse, BadLinesSayWhichAndWhy) {
    const struct {
        std::string script;
        std::string error;
    } rows[] = {
        {"jump 3 4", "line 1: unknown command \"jump\": jump 3 4"},
        {"Click 1 2", "line 1: unknown command \"Click\": Click 1 2"},
        {"click 100", "line 1: click needs X and Y: click 100"},
        {"press 1 x", "line 1: press needs X and Y: press 1 x"},
        {"release", "line 1: release needs X and Y: release"},
        {"move 1", "line 1: move needs X and Y: move 1"},
        {"move 1 2 shift", "line 1: unexpected \"shift\": move 1 2 shift"},
        {"click 1 2 ctrl", "line 1: unexpected \"ctrl\": click 1 2 ctrl"},
        {"click 1 2 shift shift", "line 1: unexpected \"shift\": click 1 2 shift shift"},
        {"click 1 2x", "line 1: unexpected \"x\": click 1 2x"},
        {"key F11", "line 1: unknown key \"F11\": key F11"},
        {"key", "line 1: unknown key \"\": key"},
        {"key return", "line 1: unknown key \"return\": key return"},
        {"key Return Tab", "line 1: unexpected \"Tab\": key Return Tab"},
        {"ticks", "line 1: ticks needs a count from 0 to 4294967295: ticks"},
        {"ticks -1", "line 1: ticks needs a count from 0 to 4294967295: ticks -1"},
        {"ticks many", "line 1: ticks needs a count from 0 to 4294967295: ticks many"},
        // Past 32 bits, not cut to the low ones (4294967296 would be 0 ticks).
        {"ticks 4294967296", "line 1: ticks needs a count from 0 to 4294967295: ticks 4294967296"},
        {"ticks 99999999999999999999",
         "line 1: ticks needs a count from 0 to 4294967295: ticks 99999999999999999999"},
        {"ticks 5 6", "line 1: unexpected \"6\": ticks 5 6"},
        // A build without libpng refuses every snapshot, named or not.
        {"snapshot", HOST_WITH_PNG
                         ? "line 1: snapshot needs a file name: snapshot"
                         : "line 1: this build has no snapshots (it was made without libpng): "
                           "snapshot"},
        {"dump  # nowhere", "line 1: dump needs a file name: dump  "},
        {"dump a.json b.json", "line 1: unexpected \"b.json\": dump a.json b.json"},
        // Blank lines and comments count; the line is shown as read, its comment cut off.
        {"move 1 2\n\n   # a note\n  click 1 # 2\n", "line 4: click needs X and Y: click 1 "},
        {"type fine\nticks 1\r\nkey Nope\r\n", "line 3: unknown key \"Nope\": key Nope"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.script);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(Script::Parse(row.script, commands, error));
        EXPECT_EQ(error, row.error);
    }
}

// The wheel's notches, within their limits both ways, and the lines that lack or pass them.
TEST(ScriptParse, TheWheelTakesAPointAndItsNotches) {
    const struct {
        std::string line;
        int notches;       // when the line is good
        std::string error; // else
    } rows[] = {
        {"wheel 10 20 3", 3, ""},
        {"wheel 10 20 -2", -2, ""},
        {"wheel 10 20 1000", 1000, ""},
        {"wheel 10 20 -1000", -1000, ""},
        {"wheel 10 20 1001", 0,
         "line 1: wheel needs X, Y and a count of notches from -1000 to 1000: wheel 10 20 1001"},
        {"wheel 10 20 -1001", 0,
         "line 1: wheel needs X, Y and a count of notches from -1000 to 1000: wheel 10 20 -1001"},
        {"wheel 10 20", 0,
         "line 1: wheel needs X, Y and a count of notches from -1000 to 1000: wheel 10 20"},
        {"wheel 10", 0, "line 1: wheel needs X and Y: wheel 10"},
        {"wheel 10 20 up", 0,
         "line 1: wheel needs X, Y and a count of notches from -1000 to 1000: wheel 10 20 up"},
        {"wheel 10 20 1 2", 0, "line 1: unexpected \"2\": wheel 10 20 1 2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        std::vector<ScriptCommand> commands;
        std::string error;
        const bool parsed = Script::Parse(row.line + "\n", commands, error);
        EXPECT_EQ(parsed, row.error.empty());
        EXPECT_EQ(error, row.error);
        if (parsed) {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Wheel);
            EXPECT_EQ(commands[0].x, 10);
            EXPECT_EQ(commands[0].y, 20);
            EXPECT_EQ(commands[0].notches, row.notches);
        }
    }
}

} // namespace
