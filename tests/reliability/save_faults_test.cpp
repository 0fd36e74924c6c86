// Save when things go wrong: a full volume (injected, and a real one where the machine allows a
// private tmpfs), a missing ENVARC: drawer, and the process killed at every file operation of
// the run. Whatever happens, each settings file holds either its old bytes or the new ones.
#include "tests/editor/editor_run.h"
#include "tests/reliability/reliability_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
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

const char CouldNotWriteBoth[] =
    "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs: No space left on device\n"
    "Could not write ENV:Brindmark/BrindmarkSetup.prefs: No space left on device\n";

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
    // $1 the mount point, $2 the folder outside it, then the command that starts the editor.
    const char *session = R"(set -e
mount -t tmpfs -o size=16k tmpfs "$1"
mkdir -p "$1/ENV/Brindmark" "$1/ENVARC/Brindmark"
cp "$2/persistent" "$1/ENVARC/Brindmark/BrindmarkSetup.prefs"
cp "$2/live" "$1/ENV/Brindmark/BrindmarkSetup.prefs"
dd if=/dev/zero of="$1/filler" bs=1024 count=64 2>/dev/null || true
full=$1 outside=$2
shift 2
status=0
AMIGA_HOST_ROOT="$full" "$@" || status=$?
echo $status >"$outside/status"
cp -R "$full/ENV" "$full/ENVARC" "$outside/after/"
)";
    std::vector<std::string> command = {unshare, "-m", "/bin/sh",           "-c",
                                        session, "sh", mountPoint.string(), outside.string()};
    for (const std::string &word : testing_support::ProgramCommand(testing_support::EditorPath())) {
        command.push_back(word);
    }
    auto run = testing_support::RunProcess(
        command, {{"AMIGA_HOST_DISPLAY", "headless"},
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
    EXPECT_EQ(run.out,
              "Could not write ENVARC:Brindmark/BrindmarkSetup.prefs: No such file or directory\n");
    EXPECT_FALSE(fs::exists(root.path() / "ENVARC" / "Brindmark"));
    std::string live = TempRoot::Read(root.livePrefs());
    EXPECT_EQ(reliability::CheckSettingsFile(live), "") << live;
    EXPECT_EQ(live.substr(0, 8), "Time=Off") << "the old file had Time=On, the click turned it";
}

// What became of one settings file after a Save: its old bytes, the new ones, or the old ones
// waiting under the backup name with no file under the name.
enum class Outcome { Old, New, OldAsBackup };

// A Save under refused renames (AMIGA_HOST_FAIL=Rename...), and what it leaves when it runs to
// the end. The renames of a Save: the persistent copy's first, then, each time one is refused,
// the old file moved aside, the new one put under the name and, if that is refused too, the old
// one put back; then the live copy's in the same way.
struct RefusedRenames {
    const char *failures;
    Outcome persistent;
    Outcome live;
};

const RefusedRenames RefusedRenameCases[] = {
    {"", Outcome::New, Outcome::New},
    {"Rename:1", Outcome::New, Outcome::New},
    {"Rename:2", Outcome::New, Outcome::New},
    {"Rename:1,Rename:2", Outcome::Old, Outcome::New},
    {"Rename:1,Rename:3", Outcome::Old, Outcome::New},
    {"Rename:2,Rename:4", Outcome::New, Outcome::Old},
    {"Rename:1,Rename:3,Rename:4", Outcome::OldAsBackup, Outcome::New},
    {"Rename", Outcome::Old, Outcome::Old},
};

fs::path BackupOf(const fs::path &file) {
    return file.string() + ".bak";
}

// A temporary that a killed write leaves: named after the file, the process and the write, and
// read by nothing.
bool IsTemporary(const std::string &entry) {
    const std::string suffix = ".new";
    for (const std::string prefix :
         {"ENV/Brindmark/BrindmarkSetup.prefs.", "ENVARC/Brindmark/BrindmarkSetup.prefs."}) {
        if (entry.size() <= prefix.size() + suffix.size() || entry.rfind(prefix, 0) != 0 ||
            entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        // <process>.<count> between the two
        std::string numbers =
            entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
        size_t dot = numbers.find('.');
        auto digits = [](const std::string &text) {
            return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        };
        return dot != std::string::npos && digits(numbers.substr(0, dot)) &&
               digits(numbers.substr(dot + 1));
    }
    return false;
}

// The entries of both drawers that are neither settings file nor a temporary.
std::vector<std::string> OtherEntries(const TempRoot &root) {
    std::vector<std::string> others;
    for (const std::string &entry : reliability::DrawerEntries(root)) {
        if (std::find(OnlyTheSettings.begin(), OnlyTheSettings.end(), entry) ==
                OnlyTheSettings.end() &&
            !IsTemporary(entry)) {
            others.push_back(entry);
        }
    }
    return others;
}

void PrintTo(const RefusedRenames &refusals, std::ostream *out) {
    *out << '"' << refusals.failures << '"';
}

class KilledSaveTest : public testing::TestWithParam<RefusedRenames> {};

// Save killed at the Nth file operation of the run, for every N up to the first run that is not
// killed, under each set of refused renames. At every N each file is whole, old or new, under
// its name or, for a kill between two renames, under the backup name, where the editor's next
// start reads it. The next Save puts both new files in place and takes the backup away; only
// the temporaries a kill left stay, inert.
TEST_P(KilledSaveTest, EachFileIsAlwaysTheOldOrTheNewOne) {
    const RefusedRenames &refusals = GetParam();
    TempRoot root;
    std::vector<std::string> script = TurnTimeAndSave(root);
    reliability::WriteSettingsFiles(root, OldFiles);
    auto saved = RunHeadless(root, script);
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    const SettingsFiles newFiles = reliability::ReadSettingsFiles(root);
    ASSERT_TRUE(newFiles.persistent && newFiles.live);
    ASSERT_NE(newFiles.persistent, OldFiles.persistent);
    ASSERT_NE(newFiles.live, OldFiles.live);

    struct Copy {
        fs::path file;
        std::optional<std::string> old;
        std::optional<std::string> made;
        Outcome outcome;
    };
    const Copy copies[] = {
        {root.persistentPrefs(), OldFiles.persistent, newFiles.persistent, refusals.persistent},
        {root.livePrefs(), OldFiles.live, newFiles.live, refusals.live},
    };

    const int MaxOperations = 200;
    int n = 1;
    for (; n <= MaxOperations; ++n) {
        std::string failures = "Crash:" + std::to_string(n);
        if (*refusals.failures != '\0') {
            failures += std::string(",") + refusals.failures;
        }
        SCOPED_TRACE(failures);
        fs::remove_all(root.path() / "ENV" / "Brindmark");
        fs::remove_all(root.path() / "ENVARC" / "Brindmark");
        fs::create_directories(root.path() / "ENV" / "Brindmark");
        fs::create_directories(root.path() / "ENVARC" / "Brindmark");
        reliability::WriteSettingsFiles(root, OldFiles);
        auto run = RunHeadless(root, script, {{"AMIGA_HOST_FAIL", failures}});
        bool killed = run.exitStatus == 128 + 9;
        for (const Copy &copy : copies) {
            std::optional<std::string> file = reliability::Contents(copy.file);
            std::optional<std::string> backup = reliability::Contents(BackupOf(copy.file));
            if (!killed) {
                EXPECT_EQ(file, copy.outcome == Outcome::New   ? copy.made
                                : copy.outcome == Outcome::Old ? copy.old
                                                               : std::nullopt);
                EXPECT_EQ(backup, copy.outcome == Outcome::OldAsBackup ? copy.old : std::nullopt);
                continue;
            }
            if (file) {
                EXPECT_TRUE(file == copy.old || file == copy.made) << *file;
            } else {
                EXPECT_EQ(backup, copy.old) << "no whole file under the name nor the backup";
            }
        }
        if (!reliability::Contents(root.livePrefs())) {
            // The editor starts on the live copy: with the file missing it shows the backup.
            editor_run::EditorWindow window = editor_run::Probe(root);
            EXPECT_EQ(editor_run::GadgetRecord(window, 1).value("active", -1), 1);
            EXPECT_EQ(editor_run::GadgetRecord(window, 2).value("active", -1), 1);
            EXPECT_EQ(editor_run::GadgetRecord(window, 10).value("text", ""), "Work:live.png");
            EXPECT_EQ(editor_run::GadgetRecord(window, 11).value("number", 0), 4096);
        }
        if (!killed) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            break;
        }
        // The next Save starts from the old live copy, so that turning "Time" makes the new files.
        if (reliability::Contents(root.livePrefs()) == newFiles.live) {
            TempRoot::Write(root.livePrefs(), *OldFiles.live);
        }
        auto again = RunHeadless(root, script);
        EXPECT_EQ(again.exitStatus, 0) << again.err;
        EXPECT_EQ(reliability::ReadSettingsFiles(root), newFiles);
        EXPECT_EQ(OtherEntries(root), std::vector<std::string>{});
    }
    EXPECT_LE(n, MaxOperations) << "every run was killed";
    EXPECT_GT(n, 30) << "fewer file operations than a Save of two files makes";
}

INSTANTIATE_TEST_SUITE_P(UnderRefusedRenames, KilledSaveTest, testing::ValuesIn(RefusedRenameCases),
                         [](const testing::TestParamInfo<RefusedRenames> &info) {
                             std::string name = *info.param.failures ? info.param.failures : "None";
                             for (char &c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
