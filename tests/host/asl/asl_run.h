// The end-to-end runs of the host's file requester: a small toolkit program asks for a file or
// a drawer through the library set and prints the path it got, run headless over a temporary
// host root with a script of clicks and keys; the script's dumps show what the requester
// offered on the way. Shared by the tests of host/asl.cpp and of its window.
#pragma once

#include "host/graphics/canvas.h"
#include "tests/support/process.h"
#include "tests/support/screen.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace asl_run {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::TempRoot;
using Env = std::vector<std::pair<std::string, std::string>>;
using Labels = std::vector<std::string>;

// The requester's gadget IDs.
enum { Entries = 1, DrawerField, FileField, Ok, Volumes, Parent, Cancel };

// The list view's entries start 2 pixels below its top, each FontHeight pixels high with a gap
// of 2 below it.
constexpr int EntryTop = 2;
constexpr int EntryPitch = host::FontHeight + 2;

inline nlohmann::json ReadJson(const fs::path &file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// One window of a dump.
struct WindowDump {
    nlohmann::json record;

    bool found() const { return record.is_object(); }
    // Null when there is no such gadget, or no window: a run that ended before its dump.
    nlohmann::json Gadget(int id) const {
        if (!found() || !record.contains("gadgets")) {
            return nullptr;
        }
        for (const nlohmann::json &gadget : record["gadgets"]) {
            if (gadget.value("id", -1) == id) {
                return gadget;
            }
        }
        return nullptr;
    }
    std::string Click(int id) const {
        nlohmann::json gadget = Gadget(id);
        return "click " + std::to_string(gadget.value("left", 0) + gadget.value("width", 0) / 2) +
               " " + std::to_string(gadget.value("top", 0) + gadget.value("height", 0) / 2);
    }
    std::string ClickEntry(int index) const {
        nlohmann::json list = Gadget(Entries);
        int listTop = list.value("top", 0);
        int x = list.value("left", 0) + 20;
        int y = listTop + EntryTop + index * EntryPitch + host::FontHeight / 2;
        return "click " + std::to_string(x) + " " + std::to_string(y);
    }
    std::string ClickClose() const {
        const nlohmann::json &box = record["closeGadget"];
        return "click " + std::to_string(box.value("left", 0) + box.value("width", 0) / 2) + " " +
               std::to_string(box.value("top", 0) + box.value("height", 0) / 2);
    }
    // {"?"} and "?" when the gadget is not there.
    Labels EntryLabels() const {
        nlohmann::json list = Gadget(Entries);
        return list.is_object() ? list.value("labels", Labels{}) : Labels{"?"};
    }
    std::string FieldText(int id) const {
        nlohmann::json field = Gadget(id);
        return field.is_object() ? field.value("text", std::string("?")) : "?";
    }
};

inline WindowDump FindWindow(const nlohmann::json &dump, const std::string &title) {
    if (dump.is_object() && dump.contains("windows")) {
        for (const nlohmann::json &window : dump["windows"]) {
            if (window.value("title", "") == title) {
                return {window};
            }
        }
    }
    return {};
}

// A host root with Work:readme.txt, Work:Pics/logo.jpg, Work:Pics/Sub/ and Work:Pics/Alpha/.
class AslRun : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_.path() / "Work" / "Pics" / "Sub");
        fs::create_directories(root_.path() / "Work" / "Pics" / "Alpha");
        TempRoot::Write(root_.path() / "Work" / "readme.txt", "x");
        TempRoot::Write(root_.path() / "Work" / "Pics" / "logo.jpg", "x");
        TempRoot::Write(root_.path() / "Work" / "Pics" / "Beta.png", "x");
    }

    std::string DumpFile(const std::string &name) const {
        return (root_.path() / (name + ".json")).string();
    }
    // A dump of the run, checked against the screen's pixels of the same moment.
    WindowDump Dumped(const std::string &name, const std::string &title = "Pick a file") const {
        const nlohmann::json dump = ReadJson(DumpFile(name));
        if (dump.is_object()) {
            EXPECT_EQ(testing_support::CompareScreenFiles(DumpFile(name), PensFile(DumpFile(name))),
                      "")
                << "the screen of " << name << " shows something else than its dump";
        }
        return FindWindow(dump, title);
    }
    static std::string PensFile(const std::string &dumpFile) {
        return dumpFile.substr(0, dumpFile.rfind('.')) + ".pgm";
    }

    ProcessResult Run(const std::vector<std::string> &arguments,
                      const std::vector<std::string> &script, Env env = {}) {
        std::string scriptFile = (root_.path() / "script.txt").string();
        std::string lines;
        // Each dump comes with the screen's pens at the same moment.
        for (const std::string &line : script) {
            lines += line + "\n";
            if (line.starts_with("dump ")) {
                lines += "pens " + PensFile(line.substr(5)) + "\n";
            }
        }
        TempRoot::Write(scriptFile, lines);
        env.insert(env.begin(), {{"AMIGA_HOST_DISPLAY", "headless"},
                                 {"AMIGA_HOST_INPUT", scriptFile},
                                 {"AMIGA_HOST_SCREEN", "640x480"},
                                 {"AMIGA_HOST_ROOT", root_.path().string()}});
        std::vector<std::string> argv = {ASL_TEST_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return testing_support::RunProcess(argv, env);
    }

    // A run to the end of the request: its output, with nothing left held at exit.
    std::string Ask(const std::vector<std::string> &arguments,
                    const std::vector<std::string> &script, Env env = {}) {
        ProcessResult result = Run(arguments, script, std::move(env));
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err.find("still held"), std::string::npos) << result.err;
        return result.out;
    }

    // Where the requester's gadgets are when it opens: a run that only dumps the screen.
    WindowDump Probe(const std::vector<std::string> &arguments,
                     const std::string &title = "Pick a file") {
        Run(arguments, {"dump " + DumpFile("probe")});
        WindowDump window = Dumped("probe", title);
        EXPECT_TRUE(window.found()) << "no requester window titled " << title;
        return window;
    }

    TempRoot root_;
};

} // namespace asl_run
