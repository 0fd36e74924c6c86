// The loader's test programs (programs/, made by the platform's compiler and kept in the tree),
// run through amiga-run on a temporary host root, headless.
#pragma once

#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <string>
#include <utility>
#include <vector>

namespace amiga_run_test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The path of test program name, as it is passed to amiga-run (and so main()'s argv[0]).
inline std::string TestProgram(const std::string &name) {
    return std::string(AMIGA_RUN_PROGRAMS) + "/" + name;
}

inline testing_support::ProcessResult
RunTestProgram(const std::string &name, const std::vector<std::string> &arguments = {},
               Environment environment = {},
               testing_support::AtExit atExit = testing_support::AtExit::GivesAllBack) {
    std::vector<std::string> command = {AMIGA_RUN, TestProgram(name)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    environment.emplace_back("AMIGA_HOST_DISPLAY", "headless");
    return testing_support::RunProcess(command, environment, atExit);
}

} // namespace amiga_run_test
