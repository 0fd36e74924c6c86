// The headless runs of the editor's end-to-end tests.
#include "tests/editor/editor_run.h"

#include "tests/support/screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor_run {

testing_support::ProcessResult RunHeadless(const testing_support::TempRoot &root,
                                           const std::vector<std::string> &script, const Env &env) {
    std::string scriptPath = (root.path() / "script.txt").string();
    std::ostringstream lines;
    for (const std::string &line : script) {
        lines << line << "\n";
        if (line.starts_with("dump ")) {
            lines << "pens " << PensPath(line.substr(5)) << "\n";
        }
    }
    testing_support::TempRoot::Write(scriptPath, lines.str());
    Env all = {{"AMIGA_HOST_DISPLAY", "headless"},
               {"AMIGA_HOST_INPUT", scriptPath},
               {"AMIGA_HOST_ROOT", root.path().string()}};
    all.insert(all.end(), env.begin(), env.end());
    return testing_support::RunProcess({testing_support::EditorPath()}, all);
}

nlohmann::json ReadJson(const std::string &path) {
    std::ifstream in(path);
    if (!in) {
        return nullptr;
    }
    return nlohmann::json::parse(in, nullptr, false);
}

std::string PensPath(const std::string &dumpPath) {
    return dumpPath.substr(0, dumpPath.rfind('.')) + ".pgm";
}

nlohmann::json ReadDump(const std::string &path, bool windowsOnScreen) {
    nlohmann::json dump = ReadJson(path);
    if (!dump.is_null()) {
        std::optional<host::PixelBuffer> screen = testing_support::ReadPens(PensPath(path));
        if (!screen) {
            ADD_FAILURE() << "no pens file beside " << path;
        } else {
            EXPECT_EQ(testing_support::CompareWithDump(*screen, dump, windowsOnScreen), "")
                << "the screen of " << path << " shows something else than its dump";
        }
    }
    return dump;
}

static Box BoxOf(const nlohmann::json &record) {
    if (!record.is_object()) {
        return {};
    }
    return {record.value("left", 0), record.value("top", 0), record.value("width", 0),
            record.value("height", 0)};
}

EditorWindow FindWindow(const nlohmann::json &dump, const std::string &title) {
    EditorWindow window;
    if (!dump.is_object() || !dump.contains("windows")) {
        return window;
    }
    for (const nlohmann::json &record : dump["windows"]) {
        if (record.value("title", "") == title) {
            window.frame = BoxOf(record);
            window.inner = BoxOf(record["inner"]);
            window.closeGadget = BoxOf(record["closeGadget"]);
            window.gadgets = record["gadgets"];
        }
    }
    return window;
}

EditorWindow FindEditorWindow(const nlohmann::json &dump) {
    return FindWindow(dump, " Setup");
}

std::string DumpPath(const testing_support::TempRoot &root, const std::string &name) {
    return (root.path() / (name + ".json")).string();
}

EditorWindow Probe(const testing_support::TempRoot &root, const Env &env) {
    RunHeadless(root, {"dump " + DumpPath(root, "probe")}, env);
    bool usualScreen = true;
    for (const auto &[name, value] : env) {
        usualScreen = usualScreen && (name != "AMIGA_HOST_SCREEN" || value == "640x480");
    }
    return FindEditorWindow(ReadDump(DumpPath(root, "probe"), usualScreen));
}

Box LayoutBox(int id, int width, int height) {
    enum Base { Zero, Middle, Width };
    struct Row {
        int id;
        Base leftBase;
        int left;
        int row;
        Base widthBase;
        int width;
    };
    static const Row rows[] = {
        {2, Middle, -90, 1, Zero, 90},    {1, Middle, -90, 2, Zero, 90},
        {12, Middle, -90, 3, Zero, 90},   {14, Middle, -90, 4, Zero, 55},
        {11, Middle, -90, 5, Zero, 90},   {4, Width, -65, 1, Zero, 55},
        {5, Width, -65, 2, Zero, 55},     {6, Width, -65, 3, Zero, 55},
        {13, Width, -65, 4, Zero, 55},    {7, Middle, -30, 6, Middle, 20},
        {8, Middle, -30, 7, Middle, 20},  {9, Width, -90, 9, Zero, 80},
        {10, Zero, 10, 9, Width, -100},   {201, Zero, 10, 12, Zero, 90},
        {202, Middle, -45, 12, Zero, 90}, {203, Width, -100, 12, Zero, 90},
    };
    int middle = width / 2;
    auto place = [&](Base base, int offset) {
        return (base == Middle ? middle : base == Width ? width : 0) + offset;
    };
    for (const Row &row : rows) {
        if (row.id == id) {
            return {place(row.leftBase, row.left), height * row.row / 14,
                    place(row.widthBase, row.width), 20};
        }
    }
    return {};
}

std::string ClickBox(const Box &box) {
    return "click " + std::to_string(box.left + box.width / 2) + " " +
           std::to_string(box.top + box.height / 2);
}

std::string ClickGadget(const EditorWindow &window, int id) {
    Box box = LayoutBox(id, window.inner.width, window.inner.height);
    box.left += window.inner.left;
    box.top += window.inner.top;
    return ClickBox(box);
}

nlohmann::json GadgetRecord(const EditorWindow &window, int id) {
    if (window.gadgets.is_array()) {
        for (const nlohmann::json &record : window.gadgets) {
            if (record.value("id", -1) == id) {
                return record;
            }
        }
    }
    return nullptr;
}

} // namespace editor_run

namespace editor_run {

Box LabelledBox(const EditorWindow &window, const std::string &label) {
    if (window.gadgets.is_array()) {
        for (const nlohmann::json &record : window.gadgets) {
            if (record.value("label", "") == label) {
                return BoxOf(record);
            }
        }
    }
    return {};
}

EditorWindow MessageAfter(const testing_support::TempRoot &root,
                          const std::vector<std::string> &script, const Env &env) {
    std::vector<std::string> lines = script;
    lines.push_back("dump " + DumpPath(root, "message"));
    std::filesystem::remove(DumpPath(root, "message"));
    RunHeadless(root, lines, env);
    return FindWindow(ReadJson(DumpPath(root, "message")), "Brindmark Setup");
}

std::vector<std::string> TextLines(const EditorWindow &window) {
    std::vector<std::string> lines;
    if (window.gadgets.is_array()) {
        for (const nlohmann::json &record : window.gadgets) {
            if (record.value("kind", "") == "text") {
                lines.push_back(record.value("text", ""));
            }
        }
    }
    return lines;
}

std::string ClickButton(const EditorWindow &window, const std::string &label) {
    return ClickBox(LabelledBox(window, label));
}

} // namespace editor_run
