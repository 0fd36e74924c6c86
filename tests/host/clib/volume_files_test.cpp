// Races on a volume between processes, as the host's C library meets them: removals beside
// processes that hold their files, and a link swapped in for a drawer, by another program's
// renameat2(RENAME_EXCHANGE), while files are made, written, renamed and removed there by the
// test's own writers and by two editors saving.
#include "tests/editor/editor_run.h"
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempRoot;

// How long each race runs.
constexpr auto RaceTime = std::chrono::milliseconds(1500);

bool TimeIsUp(std::chrono::steady_clock::time_point end) {
    return std::chrono::steady_clock::now() >= end;
}

// Starts body(i) in a child for each i below n; the children's exit statuses, in order, once
// all have ended (-1 for one that did not exit).
template <typename Body>
std::vector<int> RunChildren(int n, Body body) {
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (int i = 0; i < n; ++i) {
        pid_t child = fork();
        if (child == 0) {
            _exit(body(i));
        }
        children.push_back(child);
    }
    std::vector<int> statuses;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

// Processes that each make a file under one name, hold it and let it go again, while they all
// try to remove it whenever they cannot make it: a removal never takes the name from a process
// that holds the file, so while one holds it, the name leads to its file.
TEST(VolumeRaceTest, NothingRemovesAFileThatAnotherProcessHoldsAtOnce) {
    TempRoot root;
    const char *name = "ENV:Brindmark/BrindmarkSetup.prefs.new";
    const auto end = std::chrono::steady_clock::now() + RaceTime;
    std::vector<int> statuses = RunChildren(4, [&](int) {
        int lost = 0;
        long held = 0;
        while (!TimeIsUp(end)) {
            FILE *file = std::fopen(name, "wx");
            if (file == nullptr) {
                if (std::remove(name) != 0 && errno != EBUSY && errno != ENOENT) {
                    return 100;
                }
                continue;
            }
            ++held;
            struct stat mine = {};
            fstat(fileno(file), &mine);
            for (int look = 0; look < 4; ++look) {
                struct stat named = {};
                if (stat(name, &named) != 0 || named.st_ino != mine.st_ino) {
                    ++lost;
                }
                usleep(50);
            }
            std::fputs("held\n", file);
            std::fclose(file);
            std::remove(name);
        }
        return lost > 0 ? std::min(lost, 99) : held > 0 ? 0 : 101;
    });
    for (int status : statuses) {
        EXPECT_NE(status, 101) << "a process never held the file";
        EXPECT_NE(status, 100) << "a removal failed otherwise than with EBUSY or ENOENT";
        EXPECT_EQ(status, 0) << "a held file lost its name " << status << " times";
    }
}

// What stands in a folder outside the root: each name with its bytes, its file and its mode.
struct Standing {
    std::string bytes;
    ino_t file;
    mode_t mode;
    bool operator==(const Standing &other) const {
        return bytes == other.bytes && file == other.file && mode == other.mode;
    }
};

void PrintTo(const Standing &standing, std::ostream *out) {
    *out << "file " << standing.file << ", mode " << std::oct << standing.mode << std::dec << ", \""
         << standing.bytes << '"';
}

std::map<std::string, Standing> WhatStands(const fs::path &folder) {
    std::map<std::string, Standing> standing;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        struct stat status = {};
        lstat(entry.path().c_str(), &status);
        standing[entry.path().filename().string()] = {
            entry.is_regular_file() ? TempRoot::Read(entry.path()) : "", status.st_ino,
            status.st_mode};
    }
    return standing;
}

// A root's ENV:Brindmark, and beside it in ENV: a link to a folder outside the root that holds
// files of the settings' names; one process swaps the two in one step, again and again, as
// another program could, while the test runs its race. Nothing in the folder outside is made,
// replaced, changed or removed.
class SwappedLinkTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brindmark-outside-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        outside_ = pattern;
        for (const char *file : {"BrindmarkSetup.prefs", "BrindmarkSetup.prefs.bak",
                                 "BrindmarkSetup.prefs.new", "BrindmarkSetup.prefs.5.new"}) {
            TempRoot::Write(outside_ / file, std::string("outside ") + file + "\n");
        }
        fs::create_directory(outside_ / "Drawer");
        fs::create_directory_symlink(outside_, root_.path() / "ENV" / "Swap");
        TempRoot::Write(root_.livePrefs(), "Time=On\n");
        before_ = WhatStands(outside_);
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(outside_, ignored);
    }

    // Swaps ENV:Brindmark and the link until the stop file is there; how often it swapped, put
    // back as it was at the end.
    pid_t StartSwapping() {
        std::fflush(nullptr);
        pid_t swapper = fork();
        if (swapper == 0) {
            const fs::path drawer = root_.path() / "ENV" / "Brindmark";
            const fs::path link = root_.path() / "ENV" / "Swap";
            long swaps = 0;
            while (!fs::exists(stop())) {
                if (renameat2(AT_FDCWD, drawer.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) ==
                    0) {
                    ++swaps;
                }
            }
            if (swaps % 2 != 0) {
                renameat2(AT_FDCWD, drawer.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
            }
            _exit(swaps > 10 ? 0 : 1);
        }
        return swapper;
    }

    void StopSwapping(pid_t swapper) {
        TempRoot::Write(stop(), "");
        int status = 0;
        waitpid(swapper, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the link was hardly swapped";
        EXPECT_TRUE(fs::is_symlink(root_.path() / "ENV" / "Swap"));
        EXPECT_EQ(WhatStands(outside_), before_) << "a call reached the folder outside the root";
    }

    fs::path stop() const { return root_.path() / "stop"; }

    TempRoot root_;
    fs::path outside_;
    std::map<std::string, Standing> before_;
};

// Writers that do what a save does, and more, on ENV:Brindmark while it is swapped.
TEST_F(SwappedLinkTest, NoCallOfTheWritersLeadsOutOfTheVolumeAtOnce) {
    pid_t swapper = StartSwapping();
    const auto end = std::chrono::steady_clock::now() + RaceTime;
    std::vector<int> statuses = RunChildren(3, [&](int writer) {
        const std::string file = "ENV:Brindmark/BrindmarkSetup.prefs";
        const std::string backup = file + ".bak";
        const std::string temporary = file + "." + std::to_string(writer * 2 + 1) + ".new";
        long done = 0;
        while (!TimeIsUp(end)) {
            if (FILE *made = std::fopen(temporary.c_str(), "wx")) {
                std::fputs("Time=Off\n", made);
                std::fflush(made);
                std::fclose(made);
                ++done;
            }
            if (std::rename(temporary.c_str(), file.c_str()) != 0 &&
                std::rename(file.c_str(), backup.c_str()) == 0) {
                std::rename(temporary.c_str(), file.c_str());
            }
            std::remove(backup.c_str());
            if (FILE *rewritten = std::fopen(file.c_str(), "a")) {
                std::fputs("Stack=4096\n", rewritten);
                std::fclose(rewritten);
            }
            chmod(file.c_str(), 0644);
            chmod("ENV:Brindmark/BrindmarkSetup.prefs.5.new", 0600);
            std::remove("ENV:Brindmark/BrindmarkSetup.prefs.new");
            std::remove("ENV:Brindmark/Drawer");
            std::rename("ENV:Brindmark/BrindmarkSetup.prefs.5.new", "ENV:Elsewhere");
            if (DIR *listed = opendir("ENV:Brindmark")) {
                while (readdir(listed) != nullptr) {
                }
                closedir(listed);
            }
            std::remove(temporary.c_str());
        }
        return done > 0 ? 0 : 1;
    });
    for (int status : statuses) {
        EXPECT_EQ(status, 0) << "a writer never made its file";
    }
    StopSwapping(swapper);
}

// Two editors saving at once, round after round, while their drawer is swapped for the link: a
// Save that meets the link fails and says so, but never writes, replaces or removes outside.
TEST_F(SwappedLinkTest, TwoEditorsSavingNeverReachOutOfTheVolumeAtOnce) {
    editor_run::EditorWindow window = editor_run::Probe(root_);
    ASSERT_EQ(window.gadgets.size(), 16u) << "no editor window to click in";
    fs::path scripts[2] = {root_.path() / "first.txt", root_.path() / "second.txt"};
    for (int e = 0; e < 2; ++e) {
        TempRoot::Write(scripts[e], editor_run::ClickGadget(window, e == 0 ? 1 : 12) + "\n" +
                                        editor_run::ClickGadget(window, 201) + "\n");
    }
    pid_t swapper = StartSwapping();
    const auto end = std::chrono::steady_clock::now() + RaceTime;
    int rounds = 0;
    while (!TimeIsUp(end) || rounds < 2) {
        ++rounds;
        std::vector<int> statuses = RunChildren(2, [&](int e) {
            testing_support::ProcessResult run =
                testing_support::RunProcess({testing_support::EditorPath()},
                                            {{"AMIGA_HOST_DISPLAY", "headless"},
                                             {"AMIGA_HOST_ROOT", root_.path().string()},
                                             {"AMIGA_HOST_INPUT", scripts[e].string()}},
                                            testing_support::AtExit::MayHold);
            return run.exitStatus >= 0 && run.exitStatus < 128 ? 0 : 1;
        });
        for (int status : statuses) {
            EXPECT_EQ(status, 0) << "an editor died";
        }
    }
    StopSwapping(swapper);
}

} // namespace
