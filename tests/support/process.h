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

// Runs argv[0] with the current environment plus env (NAME, VALUE), standard input empty.
ProcessResult RunProcess(const std::vector<std::string> &argv,
                         const std::vector<std::pair<std::string, std::string>> &env = {});

// The path of the editor executable under test (set by CTest).
std::string EditorPath();

} // namespace testing_support
