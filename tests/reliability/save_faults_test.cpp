// Save when things go wrong: a full volume (injected, and a real one where the machine allows a
// private tmpfs), a missing ENVARC: drawer, and the process killed at every file operation of
// the run. Whatever happens, each settings file holds either its old bytes or the new ones.
#include "tests/editor/editor_run.h"
#include "tests/reliability/reliability_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using editor_run::RunHeadless;
using reliability::SettingsFiles;
using testing_support::TempRoot;

const std::vector<std::string> OnlyTheSettings = {"ENV/Brindmark/BrindmarkSetup.prefs",
                                                  "ENVARC/Brindmark/BrindmarkSetup.prefs"};

// Two old files that differ from each other and from what Save writes.
const SettingsFiles OldFiles = {"Time=On\nMemory=RGB\nLogo=Work:persistent.png\n",
                                "Time=On\nBar size=Small\nLogo=Work:live.png\nStack=4096\n"};

const char CouldNotWriteBoth[] = "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs\n"
                                 "Could not write ENV:Brindmark/BrindmarkSetup.prefs\n";

// The script that turns "Time" and clicks Save, from where the window opens on this root.
std::vector<std::string> TurnTimeAndSave(const TempRoot &root) {
    editor_run::EditorWindow window = editor_run::Probe(root);
    EXPECT_EQ(window.gadgets.size(), 16u) << "no editor window to click in";
    return {editor_run::ClickGadget(window, 1), editor_run::ClickGadget(window, 201)};
}

TEST(SaveFaultsTest, AFullVolumeKeepsBothOldFilesAndSaysSo) {
    TempRoot root;
    reliability::WriteSettingsFiles(root, OldFiles);
    auto run = RunHeadless(root, TurnTimeAndSave(root), {{"AMIGA_HOST_FAIL", "DiskFull"}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, CouldNotWriteBoth);
    EXPECT_EQ(reliability::ReadSettingsFiles(root), OldFiles);
    EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
}

// The same on a real file system that is full: a 16 KB tmpfs, filled up, in a private mount
// namespace of its own so nothing of it outlives the run. Needs the right to make one.
TEST(SaveFaultsTest, ARealFullFileSystemKeepsBothOldFiles) {
    std::string unshare = reliability::FindProgram("unshare");
    if (unshare.empty()) {
        GTEST_SKIP() << "no unshare";
    }
    TempRoot root;
    std::vector<std::string> script = TurnTimeAndSave(root);
    fs::path mountPoint = root.path() / "full";
    fs::path outside = root.path() / "outside";
    fs::create_directories(mountPoint);
    fs::create_directories(outside / "after");
    TempRoot::Write(outside / "persistent", *OldFiles.persistent);
    TempRoot::Write(outside / "live", *OldFiles.live);
    std::string lines;
    for (const std::string &line : script) {
        lines += line + "\n";
    }
    TempRoot::Write(outside / "script.txt", lines);

    auto probe = testing_support::RunProcess({unshare, "-m", "/bin/sh", "-c",
                                              "mount -t tmpfs -o size=16k tmpfs \"$1\"", "sh",
                                              mountPoint.string()});
    if (probe.exitStatus != 0) {
        GTEST_SKIP() << "no private tmpfs here: " << probe.err;
    }
    // $1 the mount point, $2 the folder outside it, $3 the editor.
    const char *session = R"(set -e
mount -t tmpfs -o size=16k tmpfs "$1"
mkdir -p "$1/ENV/Brindmark" "$1/ENVARC/Brindmark"
cp "$2/persistent" "$1/ENVARC/Brindmark/BrindmarkSetup.prefs"
cp "$2/live" "$1/ENV/Brindmark/BrindmarkSetup.prefs"
dd if=/dev/zero of="$1/filler" bs=1024 count=64 2>/dev/null || true
status=0
AMIGA_HOST_ROOT="$1" "$3" || status=$?
echo $status >"$2/status"
cp -R "$1/ENV" "$1/ENVARC" "$2/after/"
)";
    auto run = testing_support::RunProcess(
        {unshare, "-m", "/bin/sh", "-c", session, "sh", mountPoint.string(), outside.string(),
         testing_support::EditorPath()},
        {{"AMIGA_HOST_DISPLAY", "headless"},
         {"AMIGA_HOST_INPUT", (outside / "script.txt").string()}});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(TempRoot::Read(outside / "status"), "0\n");
    EXPECT_EQ(run.out, CouldNotWriteBoth);
    fs::path after = outside / "after";
    EXPECT_EQ(reliability::Contents(after / "ENVARC" / "Brindmark" / "BrindmarkSetup.prefs"),
              OldFiles.persistent);
    EXPECT_EQ(reliability::Contents(after / "ENV" / "Brindmark" / "BrindmarkSetup.prefs"),
              OldFiles.live);
    size_t entries = 0;
    for (const char *drawer : {"ENV", "ENVARC"}) {
        for ([[maybe_unused]] const auto &entry :
             fs::directory_iterator(after / drawer / "Brindmark")) {
            ++entries;
        }
    }
    EXPECT_EQ(entries, 2u) << "a temporary was left behind";
}

TEST(SaveFaultsTest, WithoutTheEnvarcDrawerSaveStillWritesTheLiveCopy) {
    TempRoot root;
    std::vector<std::string> script = TurnTimeAndSave(root);
    fs::remove_all(root.path() / "ENVARC" / "Brindmark");
    TempRoot::Write(root.livePrefs(), *OldFiles.live);
    auto run = RunHeadless(root, script);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs\n");
    EXPECT_FALSE(fs::exists(root.path() / "ENVARC" / "Brindmark"));
    std::string live = TempRoot::Read(root.livePrefs());
    EXPECT_EQ(reliability::CheckSettingsFile(live), "") << live;
    EXPECT_EQ(live.substr(0, 8), "Time=Off") << "the old file had Time=On, the click turned it";
}

// Save killed at the Nth file operation of the run, for every N up to the first run that is not
// killed. A temporary left behind by a kill is allowed only if the next Save takes it away.
TEST(SaveFaultsTest, AKillAtAnyPointLeavesEachFileOldOrNew) {
    TempRoot root;
    std::vector<std::string> script = TurnTimeAndSave(root);
    reliability::WriteSettingsFiles(root, OldFiles);
    auto saved = RunHeadless(root, script);
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    const SettingsFiles newFiles = reliability::ReadSettingsFiles(root);
    ASSERT_TRUE(newFiles.persistent && newFiles.live);
    ASSERT_NE(newFiles.persistent, OldFiles.persistent);
    ASSERT_NE(newFiles.live, OldFiles.live);

    const int MaxOperations = 200;
    int n = 1;
    for (; n <= MaxOperations; ++n) {
        SCOPED_TRACE("Crash:" + std::to_string(n));
        fs::remove_all(root.path() / "ENV" / "Brindmark");
        fs::remove_all(root.path() / "ENVARC" / "Brindmark");
        fs::create_directories(root.path() / "ENV" / "Brindmark");
        fs::create_directories(root.path() / "ENVARC" / "Brindmark");
        reliability::WriteSettingsFiles(root, OldFiles);
        auto run = RunHeadless(root, script, {{"AMIGA_HOST_FAIL", "Crash:" + std::to_string(n)}});
        SettingsFiles files = reliability::ReadSettingsFiles(root);
        EXPECT_TRUE(files.persistent == OldFiles.persistent ||
                    files.persistent == newFiles.persistent)
            << files.persistent.value_or("(none)");
        EXPECT_TRUE(files.live == OldFiles.live || files.live == newFiles.live)
            << files.live.value_or("(none)");
        if (run.exitStatus != 128 + 9) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_EQ(files, newFiles);
            EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
            break;
        }
        if (reliability::DrawerEntries(root) != OnlyTheSettings) {
            auto again = RunHeadless(root, script);
            EXPECT_EQ(again.exitStatus, 0) << again.err;
            EXPECT_EQ(reliability::ReadSettingsFiles(root), newFiles);
            EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
        }
    }
    EXPECT_LE(n, MaxOperations) << "every run was killed";
    EXPECT_GT(n, 30) << "fewer file operations than a Save of two files makes";
}

} // namespace
