// Runs a platform executable against the host, as the platform's shell runs a command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::loader {

// Where a program is placed unless the command asks for a place: not where the platform's linker
// links programs (0x01000000), and apart from it by a distance whose low half is not zero, so that
// every kind of relocated field differs from the one in the file, the low halves too.
constexpr uint32_t DefaultLoadAddress = 0x0A5E9000;

// Loads the program at loadAddress (a page), or at a place of the loader's own choosing, and
// enters it; returns its exit status, or 2 when it cannot be run (with one line on the error
// output saying why).
int RunProgram(const char *path, const std::vector<std::string> &arguments,
               std::optional<uint32_t> loadAddress);

// The command name newlib's start-up gives main() as argv[0].
void SetProgramName(const char *name);

} // namespace host::loader
