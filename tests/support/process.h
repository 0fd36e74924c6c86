// Runs a program as a child process with extra environment variables and collects its output.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitStatus = -1; // the exit code, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// What a run may leave behind: a program of the host reports at exit every platform resource it
// still holds, and a run that was to give everything back fails the test when it reports any.
enum class AtExit { GivesAllBack, MayHold };

// Runs argv[0] with the current environment plus env (NAME, VALUE), standard input empty. A
// program of this build runs as ProgramCommand says.
ProcessResult RunProcess(const std::vector<std::string> &argv,
                         const std::vector<std::pair<std::string, std::string>> &env = {},
                         AtExit atExit = AtExit::GivesAllBack);

// Whether a run's standard error holds the host's report of resources still held at exit.
bool ReportsHeldResources(const ProcessResult &result);

// Whether the tests run on an emulated CPU (a cross build run under its emulator).
bool RunsEmulated();

// The command that starts program: the program itself, or, when the tests run emulated and it is
// a program for the same CPU as they are, the emulator followed by the program. The editor runs
// under the loader BRINDMARK_SETUP_LOADER names, when it is set (the editor then is the one the
// platform's own compiler made): its path and its options, separated by blanks, as
// "amiga-run --workbench".
std::vector<std::string> ProgramCommand(const std::string &program);

// The path of the editor executable under test (set by CTest).
std::string EditorPath();

} // namespace testing_support
