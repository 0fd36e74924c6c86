// Thousands of random clicks, drags, keys and typed text on the editor's window, from fixed
// seeds. The editor never crashes and writes nothing, since Save, Use, Cancell and the close
// gadget are never hit; a last click on Save then writes both files, and they hold what the
// window showed. A failure names its seed: BRINDMARK_MONKEY_SEED=<seed> replays that one.
#include "tests/editor/editor_run.h"
#include "tests/reliability/reliability_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using editor_run::Box;
using testing_support::TempRoot;

constexpr int EventsPerRun = 3000;

// xorshift32: the same numbers from a seed on every machine.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state_;
};

bool Inside(const Box &box, int x, int y, int margin) {
    return x >= box.left - margin && x < box.left + box.width + margin && y >= box.top - margin &&
           y < box.top + box.height + margin;
}

Box BoxOf(const nlohmann::json &gadget) {
    return {gadget.value("left", 0), gadget.value("top", 0), gadget.value("width", 0),
            gadget.value("height", 0)};
}

// Makes random input inside the window's inner area, away from the gadgets it must not hit.
class Monkey {
public:
    Monkey(uint32_t seed, const editor_run::EditorWindow &window, const std::vector<int> &avoid,
           bool asciiOnly)
        : random_(seed), inner_(window.inner), asciiOnly_(asciiOnly) {
        for (int id : avoid) {
            avoid_.push_back(BoxOf(editor_run::GadgetRecord(window, id)));
        }
    }

    std::string Point() {
        for (;;) {
            int x = inner_.left + random_.Below(inner_.width);
            int y = inner_.top + random_.Below(inner_.height);
            bool clear = true;
            for (const Box &box : avoid_) {
                clear = clear && !Inside(box, x, y, 3);
            }
            if (clear) {
                return std::to_string(x) + " " + std::to_string(y);
            }
        }
    }

    // One event: a line of script, or a few for a drag.
    void Event(std::vector<std::string> &script) {
        static const char *const keys[] = {"Return", "Tab",  "Escape", "Backspace",
                                           "Delete", "Left", "Right",  "Up",
                                           "Down",   "Home", "End",    "RAmiga-X"};
        int kind = random_.Below(100);
        if (kind < 40) {
            script.push_back("click " + Point() + (random_.Below(4) == 0 ? " shift" : ""));
        } else if (kind < 52) {
            script.push_back("press " + Point());
            for (int moves = random_.Below(4); moves > 0; --moves) {
                script.push_back("move " + Point());
            }
            script.push_back("release " + Point());
        } else if (kind < 57) {
            script.push_back("move " + Point());
        } else if (kind < 75) {
            script.push_back(std::string("key ") + keys[random_.Below(std::size(keys))]);
        } else if (kind < 95) {
            script.push_back("type " + Text());
        } else {
            script.push_back("ticks " + std::to_string(random_.Below(5)));
        }
    }

private:
    // Digits and signs for the Stack field, the characters of paths and of settings lines, and
    // unless asciiOnly_ a few beyond ASCII (UTF-8 in the script), which come last.
    std::string Text() {
        static const char *const pieces[] = {"0", "7", "9", "-", "+", "x",  "=",  ":", "/", ".",
                                             " ", "a", "Z", ";", "#", "\\", "%s", "é", "ß", "€"};
        const int choices = static_cast<int>(std::size(pieces)) - (asciiOnly_ ? 3 : 0);
        std::string text;
        for (int length = 1 + random_.Below(12); length > 0; --length) {
            text += pieces[random_.Below(choices)];
        }
        return text;
    }

    Random random_;
    Box inner_;
    bool asciiOnly_;
    std::vector<Box> avoid_;
};

// A run's random events, with a look at the screen after every EventsPerLook of them: a dump
// delivers no input, so the run goes as it would without them.
constexpr int EventsPerLook = 500;

std::string LookPath(const TempRoot &root, int look) {
    return editor_run::DumpPath(root, "look" + std::to_string(look));
}

std::vector<std::string> RandomEvents(Monkey &monkey, const TempRoot &root) {
    std::vector<std::string> script;
    for (int i = 1; i <= EventsPerRun; ++i) {
        monkey.Event(script);
        if (i % EventsPerLook == 0) {
            script.push_back("dump " + LookPath(root, i / EventsPerLook));
        }
    }
    return script;
}

// Each look's screen shows what its dump says.
void ExpectEveryLookShown(const TempRoot &root) {
    for (int look = 1; look <= EventsPerRun / EventsPerLook; ++look) {
        SCOPED_TRACE("after " + std::to_string(look * EventsPerLook) + " events");
        EXPECT_TRUE(editor_run::ReadDump(LookPath(root, look)).is_object());
    }
}

std::vector<uint32_t> Seeds(std::vector<uint32_t> fixed) {
    const char *replay = std::getenv("BRINDMARK_MONKEY_SEED");
    if (replay != nullptr) {
        return {static_cast<uint32_t>(std::strtoul(replay, nullptr, 10))};
    }
    return fixed;
}

// The old files: both present, and different, so a write to either shows.
void WriteOldFiles(const TempRoot &root) {
    reliability::WriteSettingsFiles(root, {"Time=On\nMemory=RGB\nSTACK=8192\nLOGO=Work:old.png\n",
                                           "Time=On\nAuto Close=Never\n"});
}

TEST(MonkeyTest, RandomInputNeverCrashesTheEditorNorWritesAFile) {
    for (uint32_t seed : Seeds({1, 20240601})) {
        SCOPED_TRACE("BRINDMARK_MONKEY_SEED=" + std::to_string(seed));
        TempRoot root;
        WriteOldFiles(root);
        const reliability::SettingsFiles before = reliability::ReadSettingsFiles(root);
        editor_run::EditorWindow window = editor_run::Probe(root);
        ASSERT_EQ(window.gadgets.size(), 16u);

        // The Logo button may be hit: random input in the file requester is fine too.
        Monkey monkey(seed, window, {201, 202, 203}, false);
        std::vector<std::string> script = RandomEvents(monkey, root);
        // Whatever the fields hold by now, texts beyond ASCII included, can be dumped, and the
        // screen shows what the dump says.
        script.push_back("dump " + editor_run::DumpPath(root, "after"));
        auto run = editor_run::RunHeadless(root, script);
        EXPECT_EQ(run.exitStatus, 3) << "3: the script ran out\n" << run.err;
        EXPECT_TRUE(editor_run::ReadDump(editor_run::DumpPath(root, "after")).is_object());
        ExpectEveryLookShown(root);
        EXPECT_EQ(reliability::ReadSettingsFiles(root), before);
        EXPECT_EQ(reliability::DrawerEntries(root).size(), 2u);
    }
}

TEST(MonkeyTest, SaveAfterRandomInputWritesWhatTheWindowShows) {
    for (uint32_t seed : Seeds({7, 31337})) {
        SCOPED_TRACE("BRINDMARK_MONKEY_SEED=" + std::to_string(seed));
        TempRoot root;
        WriteOldFiles(root);
        editor_run::EditorWindow window = editor_run::Probe(root);
        ASSERT_EQ(window.gadgets.size(), 16u);

        // Without the Logo button no requester can be open when Save is clicked.
        // The dump shows texts in UTF-8 while the files hold the fields' Latin-1 bytes: only
        // ASCII keeps the two comparable, so none other is typed here.
        Monkey monkey(seed, window, {9, 201, 202, 203}, true);
        std::vector<std::string> script = RandomEvents(monkey, root);
        // A click on the bare window below the buttons leaves whichever field was being edited.
        const Box &inner = window.inner;
        std::string dump = editor_run::DumpPath(root, "before-save");
        script.insert(script.end(),
                      {"click " + std::to_string(inner.left + 2) + " " +
                           std::to_string(inner.top + inner.height - 3),
                       "ticks 2", "dump " + dump, editor_run::ClickGadget(window, 201)});
        auto run = editor_run::RunHeadless(root, script);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        ExpectEveryLookShown(root);

        reliability::SettingsFiles files = reliability::ReadSettingsFiles(root);
        ASSERT_TRUE(files.persistent && files.live);
        EXPECT_EQ(*files.persistent, *files.live);
        EXPECT_EQ(reliability::CheckSettingsFile(*files.live), "") << *files.live;
        editor_run::EditorWindow shown = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
        EXPECT_EQ(reliability::CheckWindowShows(shown.gadgets, *files.live), "") << *files.live;

        // Read back by a new start, the file shows the same window.
        std::string again = editor_run::DumpPath(root, "again");
        auto reread = editor_run::RunHeadless(root, {"dump " + again});
        EXPECT_EQ(reread.exitStatus, 3) << reread.err;
        EXPECT_EQ(editor_run::FindEditorWindow(editor_run::ReadDump(again)).gadgets, shown.gadgets);
    }
}

} // namespace
