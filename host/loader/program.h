// Runs a platform executable against the host, as the platform's shell runs a command.
#pragma once

#include <string>
#include <vector>

namespace host::loader {

// Loads the program and enters it; returns its exit status, or 2 when it cannot be run (with
// one line on the error output saying why).
int RunProgram(const char *path, const std::vector<std::string> &arguments);

// The command name newlib's start-up gives main() as argv[0].
void SetProgramName(const char *name);

} // namespace host::loader
