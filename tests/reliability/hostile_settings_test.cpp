// The editor started on settings files no writer made: lines of a megabyte, NUL bytes, binary
// noise, keys repeated a million times, a drawer, a FIFO (with a writer or none) or a link out of
// the volume where the file should be. Each time it opens its window with every gadget on a label
// that exists, shows what the reading rules make of the file, and ends normally when Cancell is
// clicked.
#include "settings/settings.h"
#include "tests/editor/editor_run.h"
#include "tests/reliability/reliability_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

// What a gadget shows: the label of a choice, the number of Stack, the text of the logo field.
using Shown = std::vector<std::pair<int, std::string>>;

std::string ShownBy(const nlohmann::json &gadget) {
    if (gadget.contains("labels")) {
        return gadget["labels"].at(gadget.value("active", 0)).get<std::string>();
    }
    if (gadget.contains("number")) {
        return std::to_string(gadget.value("number", 0L));
    }
    return gadget.value("text", std::string("?"));
}

// Why the window is not one the editor can show: a gadget missing, a choice off its labels, a
// delay gadget enabled.
std::string CheckSane(const editor_run::EditorWindow &window) {
    if (window.gadgets.size() != 16) {
        return std::to_string(window.gadgets.size()) + " gadgets";
    }
    for (const nlohmann::json &gadget : window.gadgets) {
        int id = gadget.value("id", -1);
        if (gadget.contains("labels")) {
            int active = gadget.value("active", -1);
            if (active < 0 || static_cast<size_t>(active) >= gadget["labels"].size()) {
                return "gadget " + std::to_string(id) + " on label " + std::to_string(active);
            }
        }
        bool disabled = id == 4 || id == 5 || id == 7;
        if (gadget.value("disabled", !disabled) != disabled) {
            return "gadget " + std::to_string(id) + " enabled or disabled wrongly";
        }
    }
    return "";
}

// Bytes of noise from a fixed seed, NUL bytes, newlines and "=" among them.
std::string Noise(size_t size) {
    std::string noise(size, '\0');
    uint32_t state = 12345;
    for (char &c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return noise;
}

std::string Repeated(const std::string &text, size_t times) {
    std::string all;
    all.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

// The settings of a start without a file, as the window shows them.
const Shown Defaults = {{1, "Off"}, {2, "Large"}, {12, "Classic"},   {14, "On"},
                        {6, "Off"}, {13, "On"},   {7, "Only Icons"}, {8, "When you select"},
                        {4, "25"},  {5, "off"},   {11, "30000"},     {10, "gfx/logo.jpg"}};

struct Row {
    const char *name;
    std::function<void(const fs::path &)> make; // puts the hostile thing at the live path
    Shown shown;                                // gadgets whose showing differs from Defaults
};

void WriteFile(const fs::path &path, const std::string &text) {
    TempRoot::Write(path, text);
}

TEST(HostileSettingsTest, TheEditorShowsASaneWindowAndEndsNormally) {
    const std::string megabyte(1 << 20, 'x');
    const Row rows[] = {
        {"a line of a megabyte",
         [&](const fs::path &p) {
             WriteFile(p, "Time=On\nLOGO=" + megabyte + "\nMemory=RGB\n" + megabyte);
         },
         {{1, "On"}, {12, "RGB"}, {10, std::string(LogoPathMax, 'x')}}},
        {"a megabyte of '=' and no newline",
         [&](const fs::path &p) { WriteFile(p, std::string(1 << 20, '=')); },
         {}},
        {"NUL bytes",
         [](const fs::path &p) {
             static const char text[] = "Time=On\nMem\0ory=RGB\nBar size=Sm\0all\n\0\0\0\n"
                                        "Show Quit=Off\nSTACK=12\0"
                                        "34\nLOGO=a\0b\n";
             WriteFile(p, std::string(text, sizeof text - 1));
         },
         {{1, "On"}, {13, "Off"}, {11, "12"}, {10, "a"}}},
        {"binary noise", [](const fs::path &p) { WriteFile(p, Noise(1 << 18)); }, {}},
        {"keys repeated a million times",
         [](const fs::path &p) {
             WriteFile(p, Repeated("LOGO=Work:a.png\nTime=On\nSTACK=4096\nTime=Off\n", 500000) +
                              "LOGO=Work:last.png\nMemory=Off\n");
         },
         {{12, "Off"}, {11, "4096"}, {10, "Work:last.png"}}},
        {"numbers past the 32-bit range",
         [](const fs::path &p) {
             WriteFile(p, "STACK=99999999999999999999\nOpen Delay=-99999999999\n"
                          "Close Delay=2147483647\n");
         },
         {{11, "2147483647"}, {4, "off"}, {5, "50"}}},
        {"a drawer", [](const fs::path &p) { fs::create_directories(p / "inside"); }, {}},
        {"a FIFO without a writer",
         [](const fs::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         {}},
        // The writer's end stays open until the test ends, as one that never writes would.
        {"a FIFO with a writer that never writes",
         [](const fs::path &p) {
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
             ASSERT_GE(open(p.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC), 0);
         },
         {}},
        {"a link to a device that never ends",
         [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
         {}},
        {"a link to a file outside the volume",
         [](const fs::path &p) {
             fs::path outside = p.parent_path().parent_path().parent_path() / "outside.prefs";
             WriteFile(outside, "Time=On\nMemory=RGB\n");
             fs::create_symlink(outside, p);
         },
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempRoot root;
        editor_run::EditorWindow probe = editor_run::Probe(root);
        ASSERT_EQ(probe.gadgets.size(), 16u);
        row.make(root.livePrefs());
        std::string dump = editor_run::DumpPath(root, "hostile");
        auto run =
            editor_run::RunHeadless(root, {"dump " + dump, editor_run::ClickGadget(probe, 203)});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        editor_run::EditorWindow window = editor_run::FindEditorWindow(editor_run::ReadDump(dump));
        ASSERT_EQ(CheckSane(window), "");
        Shown expected = Defaults;
        for (const auto &[id, text] : row.shown) {
            for (auto &entry : expected) {
                if (entry.first == id) {
                    entry.second = text;
                }
            }
        }
        for (const auto &[id, text] : expected) {
            if (row.name == std::string("binary noise")) {
                break; // noise may name any label: only sanity counts
            }
            EXPECT_EQ(ShownBy(editor_run::GadgetRecord(window, id)), text) << "gadget " << id;
        }
    }
}

} // namespace
