// Runs a platform executable against the host, as the platform's shell runs a command or the
// Workbench starts a program from its icon.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::amiga_run {

// Where a program is placed unless the command asks for a place: not where the platform's linker
// links programs (0x01000000), and apart from it by a distance whose low half is not zero, so that
// every kind of relocated field differs from the one in the file, the low halves too.
constexpr uint32_t DefaultLoadAddress = 0x0A5E9000;

// How the program is started: as a command with its arguments, or from its icon, PATH.info.
enum class StartedFrom { Shell, Workbench };

// Loads the program at loadAddress (a page), or at a place of the loader's own choosing, and
// enters it as started from; returns its exit status, 2 when it cannot be run, or 20 when a start
// from the Workbench did not end as the Workbench needs (each with one line on the error output
// saying why).
int RunProgram(const char *path, const std::vector<std::string> &arguments,
               std::optional<uint32_t> loadAddress, StartedFrom from);

// The command name newlib's start-up gives main() as argv[0].
void SetProgramName(const char *name);

} // namespace host::amiga_run
