// Enters a loaded program's start-up code as the platform's shell does: r3 the argument string
// (the words after the command, ended by a new line), r4 its length, r5 the exec base, on a
// stack of its own.
#include "host/loader/program.h"

#include "host/loader/bridge.h"
#include "host/loader/command_line.h"
#include "host/loader/elf.h"
#include "host/loader/exec_calls.h"
#include "host/loader/forward.h"

#include <cstdio>

namespace host::loader {
namespace {

// The stack a command started from the platform's shell gets with the shell's default setting:
// dos.library raises every process's stack to its minimum, 32 KB unless the DOS preferences
// say otherwise.
constexpr uint32_t ShellStackSize = 32768;

} // namespace

int RunProgram(const char *path, const std::vector<std::string> &arguments) {
    LoadedProgram program = LoadExecutable(path);
    if (program.entry == 0) {
        std::fprintf(stderr, "amiga-run: %s\n", program.error.c_str());
        return 2;
    }
    SetProgramName(path);
    PrepareCrossing(ShellStackSize);
    uint32_t execBase = MakeExecBase();
    std::string line = ArgumentString(arguments);
    return static_cast<int>(CallProgram(program.entry, ToWord(line.c_str()),
                                        static_cast<uint32_t>(line.size()), execBase));
}

} // namespace host::loader
