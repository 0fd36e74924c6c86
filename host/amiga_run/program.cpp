// Loads a program and enters its start-up code as the platform's shell or Workbench does: r3 the
// argument string (the words after the command, ended by a new line; none from the Workbench),
// r4 its length, r5 the exec base, on a stack of its own that the process's task bounds.
#include "host/amiga_run/program.h"

#include "host/amiga_run/command_line.h"
#include "host/amiga_run/crossing.h"
#include "host/amiga_run/elf.h"
#include "host/amiga_run/exec_calls.h"
#include "host/amiga_run/slot_calls.h"
#include "host/amiga_run/workbench.h"
#include "host/exec.h"

#include <dos/dosextens.h>
#include <proto/exec.h>

#include <algorithm>
#include <cstdio>
#include <sys/mman.h>

namespace host::amiga_run {
namespace {

// The least stack dos.library gives a process, 32 KB unless the DOS preferences say otherwise:
// what a command started from the shell gets with the shell's default setting, and a program
// started from an icon that asks for less.
constexpr uint32_t MinimumStackSize = 32768;

constexpr int Protection = PROT_READ | PROT_WRITE | PROT_EXEC;

// The block of span bytes at address, or nullptr when something else lies there.
unsigned char *MapAt(uint32_t address, uint32_t span) {
    void *want = FromWord<void *>(address);
    void *at =
        mmap(want, span, Protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (at == want) {
        return static_cast<unsigned char *>(at);
    }
    // A kernel that does not know the flag takes the address as a hint only.
    if (at != MAP_FAILED) {
        munmap(at, span);
    }
    return nullptr;
}

// The program's block: where the command asked, else at the default place, else where the kernel
// finds room, but not at the link address unless asked for.
std::string MapBlock(const LoadPlan &plan, std::optional<uint32_t> loadAddress,
                     unsigned char *&block) {
    if (loadAddress) {
        char line[100];
        if (uint64_t{*loadAddress} + plan.span > uint64_t{UINT32_MAX} + 1) {
            std::snprintf(line, sizeof line, "cannot be placed at 0x%08x: it ends past 4 GB",
                          *loadAddress);
            return line;
        }
        block = MapAt(*loadAddress, plan.span);
        std::snprintf(line, sizeof line, "cannot be placed at 0x%08x: that memory is in use",
                      *loadAddress);
        return block != nullptr ? "" : line;
    }
    block = plan.linkAddress != DefaultLoadAddress ? MapAt(DefaultLoadAddress, plan.span) : nullptr;
    if (block != nullptr) {
        return "";
    }
    void *at = mmap(nullptr, plan.span, Protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == FromWord<void *>(plan.linkAddress)) {
        void *other = mmap(nullptr, plan.span, Protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        munmap(at, plan.span);
        at = other;
    }
    if (at == MAP_FAILED) {
        return "cannot be placed: there is no memory for it";
    }
    block = static_cast<unsigned char *>(at);
    return "";
}

// Reads, checks, maps and places the program; gives the address of its entry, or why not.
std::string LoadProgram(const char *path, std::optional<uint32_t> loadAddress, uint32_t &entry) {
    std::vector<unsigned char> file;
    LoadPlan plan;
    unsigned char *block = nullptr;
    std::string why = ReadProgramFile(path, file);
    if (why.empty()) {
        why = ReadLoadPlan(file.data(), file.size(), plan);
    }
    if (why.empty()) {
        why = MapBlock(plan, loadAddress, block);
    }
    if (why.empty()) {
        why = PlaceProgram(plan, file.data(), ToWord(block), block);
    }
    if (why.empty()) {
        __builtin___clear_cache(reinterpret_cast<char *>(block),
                                reinterpret_cast<char *>(block + plan.span));
        entry = plan.entry - plan.linkAddress + ToWord(block);
    }
    return why;
}

} // namespace

int RunProgram(const char *path, const std::vector<std::string> &arguments,
               std::optional<uint32_t> loadAddress, StartedFrom from) {
    ToolIcon icon;
    std::string why = from == StartedFrom::Workbench ? ReadToolIcon(path, icon) : "";
    uint32_t entry = 0;
    if (why.empty()) {
        why = LoadProgram(path, loadAddress, entry);
    }
    if (!why.empty()) {
        std::fprintf(stderr, "amiga-run: %s: %s\n", path, why.c_str());
        return 2;
    }
    SetProgramName(path);
    const uint32_t stackSize =
        std::max(MinimumStackSize, static_cast<uint32_t>(std::max<int32_t>(icon.stackSize, 0)));
    const ProgramStack stack = PrepareCrossing(stackSize);
    auto &process = *reinterpret_cast<Process *>(IExec->FindTask(nullptr));
    process.pr_Task.tc_SPLower = FromWord<APTR>(stack.lower);
    process.pr_Task.tc_SPUpper = FromWord<APTR>(stack.upper);
    process.pr_StackSize = stackSize;
    const uint32_t execBase = MakeExecBase();

    WorkbenchStart start;
    std::string line;
    if (from == StartedFrom::Workbench) {
        start = StartFromWorkbench(path, icon, process);
    } else {
        line = ArgumentString(arguments);
    }
    const auto status = static_cast<int>(
        CallProgram(entry, ToWord(line.c_str()), static_cast<uint32_t>(line.size()), execBase));
    // The end of a process ends its Forbid, which the C library's start-up leaves on when it
    // replies the Workbench's message.
    while (ForbidNesting() > 0) {
        IExec->Permit();
    }
    if (from == StartedFrom::Workbench) {
        if (std::string faults = EndWorkbenchStart(start, process); !faults.empty()) {
            std::fprintf(stderr, "amiga-run: %s, started from the Workbench: %s\n", path,
                         faults.c_str());
            return 20;
        }
    }
    return status;
}

} // namespace host::amiga_run
