// A program started as the Workbench starts it from its icon: the icon's stack, no shell, the
// program's drawer as its current drawer, and the Workbench's start-up message on its process's
// port before it runs; when it has ended, the check that the message and the locks it lent came
// back, which the Workbench waits for before it unloads the program.
#pragma once

#include <dos/dosextens.h>
#include <workbench/startup.h>

#include <cstdint>
#include <optional>
#include <string>

namespace host::amiga_run {

// What the Workbench takes from a tool's icon to start it.
struct ToolIcon {
    int32_t stackSize = 0; // do_StackSize as the icon holds it
    std::optional<std::string> toolWindow;
};

// Reads program's icon, program + ".info", through the host's icon.library. Gives "" when it is
// a tool's icon, else why the Workbench would have nothing to start.
std::string ReadToolIcon(const char *program, ToolIcon &icon);

// What a start from the Workbench lends the program.
struct WorkbenchStart {
    WBStartup *message = nullptr;
    struct MsgPort *replyPort = nullptr; // the Workbench's own: amiga-run's
    BPTR drawer = ZERO;                  // the lock in the message's one argument
    BPTR currentDrawer = ZERO;           // another on the same drawer, the process's
};

// Makes process one that the Workbench started from program's icon: no shell, a lock on the
// program's drawer as its current drawer, and the start-up message, with another lock on the
// drawer and the program's name as its one argument, in pr_MsgPort. Host settings that name a
// path keep meaning it from where amiga-run was started.
WorkbenchStart StartFromWorkbench(const char *program, const ToolIcon &icon, Process &process);

// Once the program has ended: takes back the message and the locks. Gives "" when all came back
// as the Workbench needs them, else what did not, as one clause each.
std::string EndWorkbenchStart(const WorkbenchStart &start, Process &process);

} // namespace host::amiga_run
