// Save when things go wrong: a full volume (injected, and a real one where the machine allows a
// private tmpfs), a missing ENVARC: drawer, refused renames, and the process killed at every file
// operation of the run. Whatever happens, each settings file holds either its old bytes or the
// new ones; a write that fails keeps the editor open with its changes and says why.
#include "tests/editor/editor_run.h"
#include "tests/reliability/reliability_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

// A shell's command line ended by the words that start the editor, for a script that runs it as
// "$@" (under an emulator, those are more than the editor's path).
std::vector<std::string> WithEditorCommand(std::vector<std::string> words) {
    for (const std::string &word : testing_support::ProgramCommand(testing_support::EditorPath())) {
        words.push_back(word);
    }
    return words;
}

// The script that turns a cycle gadget ("Time" unless told) and clicks Save, from where the window
// opens on this root.
std::vector<std::string> TurnTimeAndSave(const TempRoot &root, int gadget = 1) {
    editor_run::EditorWindow window = editor_run::Probe(root);
    EXPECT_EQ(window.gadgets.size(), 16u) << "no editor window to click in";
    return {editor_run::ClickGadget(window, gadget), editor_run::ClickGadget(window, 201)};
}

// The script that turns a cycle gadget and clicks Save, and then, when the save fails, answers the
// message and leaves with Cancell: the message as a run with the failures shows it, on the root's
// files.
std::vector<std::string> SaveAndLeave(const TempRoot &root, const editor_run::Env &failures,
                                      int gadget = 1) {
    std::vector<std::string> script = TurnTimeAndSave(root, gadget);
    const SettingsFiles files = reliability::ReadSettingsFiles(root);
    editor_run::EditorWindow message = editor_run::MessageAfter(root, script, failures);
    reliability::WriteSettingsFiles(root, files);
    if (message.gadgets.is_array()) {
        editor_run::EditorWindow window = editor_run::Probe(root);
        script.push_back(editor_run::ClickButton(message, "OK"));
        script.push_back(editor_run::ClickGadget(window, 203));
    }
    return script;
}

// A Save or Use whose writes fail: the message names each file and why; after its OK the editor
// is still there with the change made in it, and Cancell ends it with status 0. Each file is as
// it was, except the live copy where only the persistent one could not be written.
TEST(SaveFaultsTest, AFailedWriteKeepsTheEditorOpenAndSaysWhy) {
    const std::string persistent = "ENVARC:Brindmark/BrindmarkSetup.prefs";
    const std::string live = "ENV:Brindmark/BrindmarkSetup.prefs";
    const std::string full = "No space left on device";
    const std::string refused = "File exists";
    const std::string missing = "No such file or directory";
    const SettingsFiles saved = {"Stack=7777\n", "Stack=7777\nTime=On\n"};
    struct Row {
        const char *name;
        const char *failures;
        int button;
        bool withoutEnvarc;
        SettingsFiles old;
        std::vector<std::string> lines; // of the message
        bool liveWritten;
    } const rows[] = {
        {"a full volume",
         "DiskFull",
         201,
         false,
         OldFiles,
         {"Could not write " + persistent + ":", full, "Could not write " + live + ":", full},
         false},
        {"Use on a full volume",
         "DiskFull",
         202,
         false,
         OldFiles,
         {"Could not write " + live + ":", full},
         false},
        {"no ENVARC: drawer",
         "",
         201,
         true,
         {std::nullopt, OldFiles.live},
         {"Could not write " + persistent + ":", missing, "The settings are in use now,",
          "but will not survive a restart."},
         true},
        {"renames that will not replace a file",
         "Rename",
         201,
         false,
         saved,
         {"Could not write " + persistent + ":", refused, "Could not write " + live + ":", refused},
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempRoot root;
        editor_run::EditorWindow window = editor_run::Probe(root);
        if (row.withoutEnvarc) {
            fs::remove_all(root.path() / "ENVARC" / "Brindmark");
        }
        reliability::WriteSettingsFiles(root, row.old);
        const editor_run::Env failures = {{"AMIGA_HOST_FAIL", row.failures}};
        const std::vector<std::string> clicks = {editor_run::ClickGadget(window, 1),
                                                 editor_run::ClickGadget(window, row.button)};
        editor_run::EditorWindow message = editor_run::MessageAfter(root, clicks, failures);
        reliability::WriteSettingsFiles(root, row.old);
        EXPECT_EQ(editor_run::TextLines(message), row.lines);
        ASSERT_GT(editor_run::LabelledBox(message, "OK").width, 0) << "no OK button";

        std::vector<std::string> script = clicks;
        script.push_back("dump " + editor_run::DumpPath(root, "asked"));
        script.push_back(editor_run::ClickButton(message, "OK"));
        script.push_back("dump " + editor_run::DumpPath(root, "answered"));
        script.push_back(editor_run::ClickGadget(window, 203));
        auto run = RunHeadless(root, script, failures);
        EXPECT_EQ(run.exitStatus, 0) << run.err;

        nlohmann::json asked = editor_run::ReadJson(editor_run::DumpPath(root, "asked"));
        EXPECT_EQ(editor_run::TextLines(editor_run::FindWindow(asked, "Brindmark Setup")),
                  row.lines);
        EXPECT_EQ(editor_run::FindEditorWindow(asked).gadgets.size(), 16u);
        nlohmann::json answered = editor_run::ReadJson(editor_run::DumpPath(root, "answered"));
        EXPECT_FALSE(editor_run::FindWindow(answered, "Brindmark Setup").gadgets.is_array())
            << "the message is still open";
        editor_run::EditorWindow after = editor_run::FindEditorWindow(answered);
        ASSERT_EQ(after.gadgets.size(), 16u) << "the editor ended";
        EXPECT_EQ(editor_run::GadgetRecord(after, 1).value("active", -1), 0)
            << "the window lost the change";

        std::string out;
        for (size_t i = 0; i + 1 < row.lines.size() && row.lines[i].starts_with("Could not");
             i += 2) {
            std::string name = row.lines[i].substr(0, row.lines[i].size() - 1);
            out += name + ": " + row.lines[i + 1] + "\n";
        }
        EXPECT_EQ(run.out, out);
        SettingsFiles files = reliability::ReadSettingsFiles(root);
        EXPECT_EQ(files.persistent, row.old.persistent);
        if (row.liveWritten) {
            ASSERT_TRUE(files.live);
            EXPECT_EQ(reliability::CheckSettingsFile(*files.live), "") << *files.live;
            EXPECT_EQ(files.live->substr(0, 8), "Time=Off") << "the old file had Time=On";
        } else {
            EXPECT_EQ(files.live, row.old.live);
        }
        EXPECT_FALSE(row.withoutEnvarc && fs::exists(root.path() / "ENVARC" / "Brindmark"))
            << "the drawer was made";
        for (const std::string &entry : reliability::DrawerEntries(root)) {
            EXPECT_NE(entry.find("BrindmarkSetup.prefs"), std::string::npos);
            EXPECT_EQ(entry.find(".new"), std::string::npos) << entry;
            EXPECT_EQ(entry.find(".bak"), std::string::npos) << entry;
        }
        // The next start shows what the live copy holds, not the defaults.
        if (!row.liveWritten) {
            editor_run::EditorWindow next = editor_run::Probe(root);
            EXPECT_EQ(editor_run::GadgetRecord(next, 1).value("active", -1), 1);
        }
    }
    // The saved stack of 7777 survives the refused renames.
    TempRoot root;
    reliability::WriteSettingsFiles(root, saved);
    std::vector<std::string> script = SaveAndLeave(root, {{"AMIGA_HOST_FAIL", "Rename"}});
    auto run = RunHeadless(root, script, {{"AMIGA_HOST_FAIL", "Rename"}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    editor_run::EditorWindow next = editor_run::Probe(root);
    EXPECT_EQ(editor_run::GadgetRecord(next, 11).value("number", 0), 7777);
}

// The same on a real file system that is full: a 16 KB tmpfs, filled up, in a private mount
// namespace of its own so nothing of it outlives the run. Needs the right to make one.
TEST(SaveFaultsTest, ARealFullFileSystemKeepsBothOldFiles) {
    std::string unshare = reliability::FindProgram("unshare");
    if (unshare.empty()) {
        GTEST_SKIP() << "no unshare";
    }
    TempRoot root;
    // The message there is the one an injected full volume brings up.
    reliability::WriteSettingsFiles(root, OldFiles);
    std::vector<std::string> script = SaveAndLeave(root, {{"AMIGA_HOST_FAIL", "DiskFull"}});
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
    auto run = testing_support::RunProcess(
        WithEditorCommand(
            {unshare, "-m", "/bin/sh", "-c", session, "sh", mountPoint.string(), outside.string()}),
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

// The live copy as the editor reads it at its start: the file, or, only while there is none, the
// old file waiting under the backup name; looked for again while saves move them.
std::optional<std::string> ReadLiveCopy(const TempRoot &root) {
    // Opened once: a file that goes between a look and the open is no empty file.
    auto read = [](const fs::path &file) -> std::optional<std::string> {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return std::nullopt;
        }
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (int tries = 0; tries < 16; ++tries) {
        if (std::optional<std::string> text = read(root.livePrefs())) {
            return text;
        }
        if (std::optional<std::string> text = read(root.livePrefs().string() + ".bak")) {
            return text;
        }
    }
    return std::nullopt;
}

// Two editors saving different settings at the same moment, round after round, while a third
// process reads the live copy in a loop as the editor does: every reading is one whole file, the
// old one or what an editor made of the old one or of the other's, and no temporary is left
// over. A save that could not be made says so, and the editor is left with Cancell.
TEST(SaveFaultsTest, TwoEditorsSavingAtOnceNeverMixTheirFiles) {
    const int Rounds = 25;
    TempRoot root;
    const std::string old = "Time=On\nMemory=RGB\n";
    const std::vector<std::string> saves[2] = {TurnTimeAndSave(root, 1), TurnTimeAndSave(root, 12)};
    const editor_run::Env refused = {{"AMIGA_HOST_FAIL", "Rename"}};
    const std::vector<std::string> scripts[2] = {SaveAndLeave(root, refused, 1),
                                                 SaveAndLeave(root, refused, 12)};
    // One editor alone on the old file, and then the other on what it wrote.
    std::vector<std::string> whole = {old};
    for (int first = 0; first < 2; ++first) {
        TempRoot::Write(root.livePrefs(), old);
        for (int e : {first, 1 - first}) {
            ASSERT_EQ(RunHeadless(root, saves[e]).exitStatus, 0);
            whole.push_back(TempRoot::Read(root.livePrefs()));
        }
    }
    const std::vector<std::string> files = whole;
    // Either order ends with both changes.
    ASSERT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 4u);
    fs::path scriptFiles[2] = {root.path() / "first.txt", root.path() / "second.txt"};
    for (int e = 0; e < 2; ++e) {
        std::string lines;
        for (const std::string &line : scripts[e]) {
            lines += line + "\n";
        }
        TempRoot::Write(scriptFiles[e], lines);
    }

    fs::path stop = root.path() / "stop";
    std::fflush(nullptr);
    pid_t reader = fork();
    if (reader == 0) {
        long readings = 0;
        while (!fs::exists(stop)) {
            std::optional<std::string> text = ReadLiveCopy(root);
            if (!text || std::find(files.begin(), files.end(), *text) == files.end()) {
                TempRoot::Write(root.path() / "seen", text.value_or("(none)"));
                _exit(1);
            }
            ++readings;
        }
        _exit(readings > Rounds ? 0 : 2);
    }
    // $1 and $2 the scripts, then the command that starts the editor: both start at once.
    const char *both = R"(a=$1 b=$2; shift 2
AMIGA_HOST_INPUT="$a" "$@" & AMIGA_HOST_INPUT="$b" "$@"; s=$?; wait $! || s=1; exit $s)";
    int failedSaves = 0; // lines "Could not write ...", one for each copy not written
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Put back in one step, as the reader is reading.
        TempRoot::Write(root.path() / "old", old);
        fs::rename(root.path() / "old", root.livePrefs());
        auto run = testing_support::RunProcess(
            WithEditorCommand(
                {"/bin/sh", "-c", both, "sh", scriptFiles[0].string(), scriptFiles[1].string()}),
            {{"AMIGA_HOST_DISPLAY", "headless"}, {"AMIGA_HOST_ROOT", root.path().string()}});
        EXPECT_EQ(run.exitStatus, 0) << run.err << run.out;
        for (size_t at = 0; (at = run.out.find('\n', at)) != std::string::npos; ++at) {
            ++failedSaves;
        }
        std::optional<std::string> last = reliability::Contents(root.livePrefs());
        ASSERT_TRUE(last);
        EXPECT_NE(std::find(files.begin() + 1, files.end(), *last), files.end()) << *last;
    }
    TempRoot::Write(stop, "");
    int status = 0;
    waitpid(reader, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "a reading was no whole file: "
                                      << reliability::Contents(root.path() / "seen").value_or("");
    EXPECT_NE(WEXITSTATUS(status), 2) << "the reader hardly read";
    // A backup an editor read at the moment of its removal stays; the next Save takes it away.
    ASSERT_EQ(RunHeadless(root, saves[0]).exitStatus, 0);
    EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
    EXPECT_LT(failedSaves, Rounds) << "most saves were not made";
}

// What became of one settings file after a Save: its old bytes or the new ones.
enum class Outcome { Old, New };

// A Save under refused renames (AMIGA_HOST_FAIL=Rename...), and what it leaves when it runs to
// the end, the same under either rename. The renames of a Save: the persistent copy's first, then
// the live copy's. Under the platform's rename, the first rename of each copy is refused anyway,
// the old file is moved aside, the new one put under the name and, if that is refused, the old
// one put back and the write started over; under POSIX's the first rename replaces the file,
// and only when it is refused does the write go the platform's way.
struct RefusedRenames {
    const char *failures;
    Outcome persistent;
    Outcome live;
};

const RefusedRenames RefusedRenameCases[] = {
    {"", Outcome::New, Outcome::New},
    {"Rename:1", Outcome::New, Outcome::New},
    {"Rename:2", Outcome::New, Outcome::New},
    {"Rename:3,Rename:4", Outcome::New, Outcome::New},
    {"Rename:1,Rename:3,Rename:4", Outcome::New, Outcome::New},
    {"Rename", Outcome::Old, Outcome::Old},
};

fs::path BackupOf(const fs::path &file) {
    return file.string() + ".bak";
}

// The temporary that a killed write leaves beside a settings file, within the 30 characters of
// the platform's classic volumes.
bool IsTemporary(const std::string &entry) {
    return entry == "ENV/Brindmark/BrindmarkSetup.prefs.new" ||
           entry == "ENVARC/Brindmark/BrindmarkSetup.prefs.new";
}

fs::path TemporaryOf(const fs::path &file) {
    return file.string() + ".new";
}

// The entries of both drawers that are neither settings file nor a temporary.
std::vector<std::string> OtherEntries(const TempRoot &root) {
    std::vector<std::string> others;
    for (const std::string &entry : reliability::DrawerEntries(root)) {
        if (std::find(OnlyTheSettings.begin(), OnlyTheSettings.end(), entry) ==
                OnlyTheSettings.end() &&
            !IsTemporary(entry) && entry.find(".bak") == std::string::npos) {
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
// its name or, for a kill between two renames, the new one under the temporary's name beside the
// old one under the backup name; nothing else is left. The next start puts that right before it
// reads: both files whole under their names, nothing beside them, and the window shows the live
// one. The next Save then puts both new files in place.
TEST_P(KilledSaveTest, EachFileIsAlwaysTheOldOrTheNewOne) {
    const RefusedRenames &refusals = GetParam();
    TempRoot root;
    std::vector<std::string> save = TurnTimeAndSave(root);
    reliability::WriteSettingsFiles(root, OldFiles);
    // A save that fails ends with the message answered and Cancell.
    const std::vector<std::string> script =
        SaveAndLeave(root, {{"AMIGA_HOST_FAIL", refusals.failures}});
    auto saved = RunHeadless(root, save);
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

    const int MaxOperations = 400;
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
                EXPECT_EQ(file, copy.outcome == Outcome::New ? copy.made : copy.old);
                EXPECT_EQ(backup, std::nullopt);
                continue;
            }
            if (file) {
                EXPECT_TRUE(file == copy.old || file == copy.made) << *file;
            } else {
                EXPECT_EQ(reliability::Contents(TemporaryOf(copy.file)), copy.made)
                    << "no whole file under the name nor under the temporary's";
            }
        }
        if (!killed) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
            break;
        }
        EXPECT_EQ(OtherEntries(root), std::vector<std::string>{});
        // The next start puts it right before it reads.
        editor_run::EditorWindow window = editor_run::Probe(root);
        EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
        for (const Copy &copy : copies) {
            std::optional<std::string> file = reliability::Contents(copy.file);
            EXPECT_TRUE(file == copy.old || file == copy.made) << file.value_or("(none)");
        }
        if (reliability::Contents(root.livePrefs()) == OldFiles.live) {
            EXPECT_EQ(editor_run::GadgetRecord(window, 1).value("active", -1), 1);
            EXPECT_EQ(editor_run::GadgetRecord(window, 2).value("active", -1), 1);
            EXPECT_EQ(editor_run::GadgetRecord(window, 10).value("text", ""), "Work:live.png");
            EXPECT_EQ(editor_run::GadgetRecord(window, 11).value("number", 0), 4096);
        } else {
            EXPECT_EQ(reliability::CheckWindowShows(window.gadgets, *newFiles.live), "");
        }
        // The next Save starts from the old live copy, so that turning "Time" makes the new files.
        if (reliability::Contents(root.livePrefs()) == newFiles.live) {
            TempRoot::Write(root.livePrefs(), *OldFiles.live);
        }
        auto again = RunHeadless(root, save);
        EXPECT_EQ(again.exitStatus, 0) << again.err;
        EXPECT_EQ(reliability::ReadSettingsFiles(root), newFiles);
        EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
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

// A save of the persistent copy cut short between its renames, then a restart: the platform's
// boot makes ENV: anew from ENVARC:, what the save left beside the file included, and the start
// puts the new file under its name in both drawers before it reads and shows it; nothing else
// stays beside them.
TEST(SaveFaultsTest, ASaveCutShortBeforeARestartIsPutRightInBothCopies) {
    TempRoot root;
    reliability::WriteSettingsFiles(root, OldFiles);
    ASSERT_EQ(RunHeadless(root, TurnTimeAndSave(root)).exitStatus, 0);
    const std::optional<std::string> saved = reliability::Contents(root.persistentPrefs());
    ASSERT_TRUE(saved && *saved != OldFiles.persistent);

    fs::remove_all(root.path() / "ENV");
    fs::rename(root.persistentPrefs(), TemporaryOf(root.persistentPrefs()));
    TempRoot::Write(BackupOf(root.persistentPrefs()), *OldFiles.persistent);
    editor_run::EditorWindow window = editor_run::Probe(root);
    EXPECT_EQ(reliability::DrawerEntries(root), OnlyTheSettings);
    EXPECT_EQ(reliability::Contents(root.persistentPrefs()), saved);
    EXPECT_EQ(reliability::Contents(root.livePrefs()), saved);
    EXPECT_EQ(reliability::CheckWindowShows(window.gadgets, *saved), "");
}

} // namespace
