// The run command's preparation of the host root: the settings folders, and the live copy of the
// settings made from the persistent one when only that exists, as the platform's start does.
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

const std::string Prefs = "Brindmark/BrindmarkSetup.prefs";

TEST(PrepareRootTest, MakesTheFoldersAndCopiesOnlyAMissingLiveCopy) {
    struct Case {
        const char *what;
        const char *envFolder;    // the live volume's folder as the root has it, or "" for none
        const char *envarcFolder; // the persistent one
        const char *live;         // the live file's contents, or nullptr for none
        const char *persistent;
        const char *liveAfter; // what the live file holds afterwards, or nullptr for none
        bool saysCopied;
    };
    const Case cases[] = {
        {"only the persistent copy", "ENV", "ENVARC", nullptr, "Time=On\n", "Time=On\n", true},
        {"both copies", "ENV", "ENVARC", "Time=Off\n", "Time=On\n", "Time=Off\n", false},
        {"neither copy", "ENV", "ENVARC", nullptr, nullptr, nullptr, false},
        {"an empty root", "", "", nullptr, nullptr, nullptr, false},
        {"volumes in other letter cases", "Env", "envarc", nullptr, "STACK=8192\n", "STACK=8192\n",
         true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        fs::remove_all(root.path() / "ENV");
        fs::remove_all(root.path() / "ENVARC");
        const std::string envFolder = *row.envFolder != '\0' ? row.envFolder : "ENV";
        const std::string envarcFolder = *row.envarcFolder != '\0' ? row.envarcFolder : "ENVARC";
        const fs::path live = root.path() / envFolder / Prefs;
        const fs::path persistent = root.path() / envarcFolder / Prefs;
        if (*row.envFolder != '\0') {
            fs::create_directories(live.parent_path());
            fs::create_directories(persistent.parent_path());
        }
        if (row.live != nullptr) {
            TempRoot::Write(live, row.live);
        }
        if (row.persistent != nullptr) {
            TempRoot::Write(persistent, row.persistent);
        }

        testing_support::ProcessResult run = testing_support::RunProcess(
            {"/bin/bash", PREPARE_ROOT_SCRIPT}, {{"AMIGA_HOST_ROOT", root.path().string()}});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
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
        EXPECT_EQ(run.out.find("copied") != std::string::npos, row.saysCopied) << run.out;
    }
}

TEST(PrepareRootTest, LeavesALiveCopyThatIsADanglingLinkAlone) {
    TempRoot root;
    TempRoot::Write(root.persistentPrefs(), "Time=On\n");
    const fs::path target = root.path() / "elsewhere.prefs";
    fs::create_symlink(target, root.livePrefs());

    testing_support::ProcessResult run = testing_support::RunProcess(
        {"/bin/bash", PREPARE_ROOT_SCRIPT}, {{"AMIGA_HOST_ROOT", root.path().string()}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(root.livePrefs()));
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
