// One whole editor session under valgrind's memcheck: load a settings file, turn two choices,
// pick a logo through the file requester, Save. No memory error, and nothing definitely or
// indirectly lost at the end.
#include "tests/editor/editor_run.h"
#include "tests/reliability/reliability_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

// The requester's gadget IDs.
enum { DrawerField = 2, FileField = 3, Ok = 4 };

std::string ClickRecord(const nlohmann::json &gadget) {
    return editor_run::ClickBox({gadget.value("left", 0), gadget.value("top", 0),
                                 gadget.value("width", 0), gadget.value("height", 0)});
}

TEST(ValgrindSessionTest, ASessionWithTheRequesterAndSaveIsCleanUnderMemcheck) {
    if (testing_support::RunsEmulated()) {
        GTEST_SKIP() << "memcheck cannot look into a program that runs in an emulator";
    }
    TempRoot root;
    TempRoot::Write(root.livePrefs(), "Time=On\nMemory=RGB\nLOGO=gfx/old.png\nSTACK=8192\n");
    fs::create_directories(root.path() / "Work" / "Pics");
    TempRoot::Write(root.path() / "Work" / "Pics" / "logo.png", "png");

    editor_run::EditorWindow window = editor_run::Probe(root);
    ASSERT_EQ(window.gadgets.size(), 16u);
    std::string requesterDump = editor_run::DumpPath(root, "requester");
    editor_run::RunHeadless(root, {editor_run::ClickGadget(window, 9), "dump " + requesterDump});
    nlohmann::json requester;
    const nlohmann::json dump = editor_run::ReadDump(requesterDump);
    for (const nlohmann::json &record :
         dump.is_object() ? dump["windows"] : nlohmann::json::array()) {
        if (record.value("title", "") == "Change startup path") {
            requester = record;
        }
    }
    ASSERT_TRUE(requester.is_object()) << "the Logo button opened no requester";
    auto requesterGadget = [&](int id) {
        for (const nlohmann::json &gadget : requester["gadgets"]) {
            if (gadget.value("id", -1) == id) {
                return ClickRecord(gadget);
            }
        }
        ADD_FAILURE() << "no requester gadget " << id;
        return std::string("ticks 0");
    };

    const std::vector<std::string> session = {
        editor_run::ClickGadget(window, 1),  // Time: On to Off
        editor_run::ClickGadget(window, 12), // Memory: RGB to Off
        editor_run::ClickGadget(window, 9),  // Logo
        requesterGadget(DrawerField),         "key RAmiga-X",  "type Work:Pics",
        requesterGadget(FileField),           "type logo.png", requesterGadget(Ok),
        editor_run::ClickGadget(window, 201), // Save
    };
    std::string scriptPath = (root.path() / "session.txt").string();
    std::string lines;
    for (const std::string &line : session) {
        lines += line + "\n";
    }
    TempRoot::Write(scriptPath, lines);
    auto run = testing_support::RunProcess(
        {VALGRIND, "-q", "--error-exitcode=1", "--leak-check=full",
         "--errors-for-leak-kinds=definite,indirect", testing_support::EditorPath()},
        {{"AMIGA_HOST_DISPLAY", "headless"},
         {"AMIGA_HOST_INPUT", scriptPath},
         {"AMIGA_HOST_ROOT", root.path().string()}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;

    reliability::SettingsFiles files = reliability::ReadSettingsFiles(root);
    ASSERT_TRUE(files.persistent && files.live) << "Save wrote nothing";
    EXPECT_EQ(*files.persistent, *files.live);
    EXPECT_EQ(reliability::CheckSettingsFile(*files.live), "") << *files.live;
    for (const char *line :
         {"Time=Off\n", "\nMemory=Off\n", "\nLogo=Work:Pics/logo.png\n", "\nStack=8192\n"}) {
        EXPECT_NE(files.live->find(line), std::string::npos) << line << " in\n" << *files.live;
    }
}

} // namespace
