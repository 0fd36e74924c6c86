// The editor's start on a host root that lacks the settings volumes, as a fresh account's or an
// emulator's shared folder: the drawers the installation makes, the live copy of the settings
// the platform's boot makes from the persistent one, and a root with both volumes left alone.
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

const std::string Prefs = "Brindmark/BrindmarkSetup.prefs";

// The editor, started and ended at once: without a screen it opens nothing. The line that says
// so is taken out of its standard error, which then holds the installation's lines alone.
testing_support::ProcessResult StartEditor(const fs::path &root) {
    testing_support::ProcessResult run = testing_support::RunProcess(
        {testing_support::EditorPath()},
        {{"AMIGA_HOST_ROOT", root.string()}, {"AMIGA_HOST_SCREEN", "none"}});
    const size_t noScreen = run.err.find("intuition: there is no default public screen");
    EXPECT_NE(noScreen, std::string::npos) << run.err;
    if (noScreen != std::string::npos) {
        run.err.erase(noScreen, run.err.find('\n', noScreen) + 1 - noScreen);
    }
    return run;
}

int CountLines(const std::string &text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(HostRootTest, ARootWithoutASettingsVolumeGetsTheDrawersAndTheLiveCopy) {
    struct Case {
        const char *what;
        const char *envFolder;    // the live volume's folder as the root has it, or nullptr
        const char *envarcFolder; // the persistent one
        const char *persistent;   // the persistent file's contents, or nullptr for none
        const char *liveAfter;    // what the live file holds afterwards, or nullptr for none
        int linesMade;            // drawers made, one line each
        bool saysCopied;
    };
    const Case cases[] = {
        {"an empty root", nullptr, nullptr, nullptr, nullptr, 2, false},
        {"ENVARC: alone, with its copy", nullptr, "ENVARC", "Time=On\n", "Time=On\n", 1, true},
        {"ENVARC: alone, without a copy", nullptr, "ENVARC", nullptr, nullptr, 1, false},
        {"ENVARC: alone, in another letter case", nullptr, "envarc", "STACK=8192\n", "STACK=8192\n",
         1, true},
        {"ENV: alone", "ENV", nullptr, nullptr, nullptr, 1, false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        fs::remove_all(root.path() / "ENV");
        fs::remove_all(root.path() / "ENVARC");
        const std::string envFolder = row.envFolder != nullptr ? row.envFolder : "ENV";
        const std::string envarcFolder = row.envarcFolder != nullptr ? row.envarcFolder : "ENVARC";
        const fs::path live = root.path() / envFolder / Prefs;
        const fs::path persistent = root.path() / envarcFolder / Prefs;
        if (row.envFolder != nullptr) {
            fs::create_directories(live.parent_path());
        }
        if (row.envarcFolder != nullptr) {
            fs::create_directories(persistent.parent_path());
        }
        if (row.persistent != nullptr) {
            TempRoot::Write(persistent, row.persistent);
        }

        testing_support::ProcessResult run = StartEditor(root.path());
        EXPECT_EQ(run.exitStatus, 20) << run.err; // no screen
        EXPECT_TRUE(fs::is_directory(live.parent_path()));
        EXPECT_TRUE(fs::is_directory(persistent.parent_path()));
        // The folders the volumes already had serve; no second one of another case is made.
        int volumes = 0;
        for (const fs::directory_entry &entry : fs::directory_iterator(root.path())) {
            volumes += entry.is_directory() ? 1 : 0;
        }
        EXPECT_EQ(volumes, 2);
        if (row.liveAfter != nullptr) {
            EXPECT_EQ(TempRoot::Read(live), row.liveAfter);
        } else {
            EXPECT_FALSE(fs::exists(live));
        }
        if (row.persistent != nullptr) {
            EXPECT_EQ(TempRoot::Read(persistent), row.persistent);
        }
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(CountLines(run.err), row.linesMade + (row.saysCopied ? 1 : 0)) << run.err;
        EXPECT_EQ(run.err.find("copied") != std::string::npos, row.saysCopied) << run.err;

        // Once made, the root is left as it is: the next start says nothing.
        testing_support::ProcessResult again = StartEditor(root.path());
        EXPECT_EQ(again.err, "");
    }
}

// The platform's boot copies all of ENVARC: into a new ENV:, and so does the first start here
// with the persistent drawer: what a save cut short left beside the settings file too (its
// backup, a temporary), each file with its bytes and protection, one line each. What is no
// file there, a drawer in the settings file's place say, is not copied, and said so.
TEST(HostRootTest, TheFirstStartCopiesEveryFileOfThePersistentDrawer) {
    struct Entry {
        const char *name;
        const char *bytes; // nullptr: a drawer
        mode_t mode;
    };
    struct Case {
        const char *what;
        std::vector<Entry> persistent;
        std::vector<std::string> copied; // the live drawer's entries afterwards, in order
        std::vector<std::string> lines;  // what each line of standard error starts with
    };
    const std::string file = "BrindmarkSetup.prefs";
    const Case cases[] = {
        {"a save cut short between its renames",
         {{"BrindmarkSetup.prefs.bak", "Time=On\n", 0600},
          {"BrindmarkSetup.prefs.3.new", "Time=Off\n", 0644}},
         {file + ".3.new", file + ".bak"},
         {"made ENV:Brindmark/", "copied ENVARC:Brindmark/" + file + ".3.new into ENV:",
          "copied ENVARC:Brindmark/" + file + ".bak into ENV:"}},
        {"the file, its backup and an own file",
         {{"BrindmarkSetup.prefs", "Stack=8192\n", 0640},
          {"BrindmarkSetup.prefs.bak", "Stack=4096\n", 0644},
          {"Notes", "mine\n", 0400}},
         {file, file + ".bak", "Notes"},
         {"made ENV:Brindmark/", "copied ENVARC:Brindmark/" + file + " into ENV:",
          "copied ENVARC:Brindmark/" + file + ".bak into ENV:",
          "copied ENVARC:Brindmark/Notes into ENV:"}},
        {"a drawer in the file's place",
         {{"BrindmarkSetup.prefs", nullptr, 0755}},
         {},
         {"made ENV:Brindmark/", "cannot copy ENVARC:Brindmark/" + file + " into ENV: ("}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        fs::remove_all(root.path() / "ENV");
        const fs::path persistent = root.path() / "ENVARC" / "Brindmark";
        for (const Entry &entry : row.persistent) {
            if (entry.bytes == nullptr) {
                fs::create_directories(persistent / entry.name);
            } else {
                TempRoot::Write(persistent / entry.name, entry.bytes);
            }
            fs::permissions(persistent / entry.name, static_cast<fs::perms>(entry.mode));
        }

        testing_support::ProcessResult run = StartEditor(root.path());
        const fs::path live = root.path() / "ENV" / "Brindmark";
        std::vector<std::string> entries;
        for (const fs::directory_entry &entry : fs::directory_iterator(live)) {
            entries.push_back(entry.path().filename().string());
        }
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, row.copied);
        for (const Entry &entry : row.persistent) {
            if (entry.bytes != nullptr) {
                EXPECT_EQ(TempRoot::Read(live / entry.name), entry.bytes) << entry.name;
                EXPECT_EQ(static_cast<mode_t>(fs::status(live / entry.name).permissions()),
                          entry.mode)
                    << entry.name;
                EXPECT_EQ(TempRoot::Read(persistent / entry.name), entry.bytes) << entry.name;
            }
        }
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = run.err.find('\n', at)) != std::string::npos;
             at = end + 1) {
            lines.push_back(run.err.substr(at, end - at));
        }
        ASSERT_EQ(lines.size(), row.lines.size()) << run.err;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(row.lines[i], 0), 0u) << lines[i];
        }
    }
}

// A fresh account has no root at all: it is made with both drawers, and each is named.
TEST(HostRootTest, AMissingRootIsMadeWithBothDrawers) {
    TempRoot root;
    const fs::path fresh = root.path() / "home" / "amiga-host";
    testing_support::ProcessResult run = StartEditor(fresh);
    EXPECT_TRUE(fs::is_directory(fresh / "ENV" / "Brindmark"));
    EXPECT_TRUE(fs::is_directory(fresh / "ENVARC" / "Brindmark"));
    EXPECT_NE(run.err.find("made ENV:Brindmark/ (" + (fresh / "ENV" / "Brindmark").string() + ")"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("made ENVARC:Brindmark/"), std::string::npos) << run.err;
}

// A root with both volumes is the user's: a drawer missing there is not made behind their back
// (a Save then fails and says why), and no copy is made into ENV:.
TEST(HostRootTest, ARootWithBothVolumesIsLeftAsItIs) {
    TempRoot root;
    fs::remove_all(root.path() / "ENVARC" / "Brindmark");
    fs::remove_all(root.path() / "ENV" / "Brindmark");
    testing_support::ProcessResult run = StartEditor(root.path());
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fs::exists(root.path() / "ENV" / "Brindmark"));
    EXPECT_FALSE(fs::exists(root.path() / "ENVARC" / "Brindmark"));
}

TEST(HostRootTest, LeavesALiveCopyThatIsADanglingLinkAlone) {
    TempRoot root;
    fs::remove_all(root.path() / "ENVARC");
    const fs::path target = root.path() / "elsewhere.prefs";
    fs::create_symlink(target, root.livePrefs());

    testing_support::ProcessResult run = StartEditor(root.path());
    EXPECT_TRUE(fs::is_directory(root.persistentPrefs().parent_path()));
    EXPECT_TRUE(fs::is_symlink(root.livePrefs()));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(run.err.find("copied"), std::string::npos) << run.err;
}

// A drawer that cannot be made is said so in one line; the editor starts all the same.
TEST(HostRootTest, ADrawerThatCannotBeMadeIsSaidAndTheEditorGoesOn) {
    TempRoot root;
    fs::remove_all(root.path() / "ENVARC");
    fs::remove_all(root.path() / "ENV" / "Brindmark");
    TempRoot::Write(root.path() / "ENV" / "Brindmark", ""); // a file where the drawer goes
    testing_support::ProcessResult run = StartEditor(root.path());
    EXPECT_EQ(run.exitStatus, 20) << run.err; // no screen
    EXPECT_NE(run.err.find("cannot make ENV:Brindmark/"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(root.persistentPrefs().parent_path()));
}

} // namespace
