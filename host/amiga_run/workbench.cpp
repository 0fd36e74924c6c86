// The Workbench's side of a program started from its icon: the icon read as the Workbench reads
// it, the start-up message and the locks it lends, and what must come back before the Workbench
// may unload the program. The program's side, taking the message and replying it, is the C
// library's start-up (newlib.cpp).
#include "host/amiga_run/workbench.h"

#include "host/core/libraries.h"
#include "host/dos.h"
#include "host/exec.h"
#include "host/icon.h"

#include <dos/errors.h>
#include <interfaces/dos.h>
#include <interfaces/exec.h>
#include <interfaces/icon.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host::amiga_run {
namespace {

// The Workbench's own libraries, whatever AMIGA_HOST_LIBRARIES offers the program.
DOSIFace *Dos() {
    return reinterpret_cast<DOSIFace *>(DosMainInterface());
}

IconIFace *Icon() {
    return reinterpret_cast<IconIFace *>(IconMainInterface());
}

// What an icon of each type, do_Type, stands for.
const char *IconKind(UBYTE type) {
    switch (type) {
    case WBDISK:
        return "a disk's";
    case WBDRAWER:
        return "a drawer's";
    case WBPROJECT:
        return "a project's";
    case WBGARBAGE:
        return "the trashcan's";
    case WBDEVICE:
        return "a device's";
    case WBKICK:
        return "a Kickstart disk's";
    case WBAPPICON:
        return "an AppIcon's";
    default:
        return "no tool's";
    }
}

// A setting that names a host path means it from where amiga-run was started, as in a start from
// a shell, though the current drawer is another.
void KeepSettingPathsWhereTheyWere() {
    for (const char *name : {"AMIGA_HOST_ROOT", "AMIGA_HOST_INPUT"}) {
        const char *value = std::getenv(name);
        std::error_code error;
        if (value != nullptr && *value != '\0') {
            setenv(name, std::filesystem::absolute(value, error).c_str(), 1);
        }
    }
}

char *CopyOf(const std::string &text) {
    return std::strcpy(new char[text.size() + 1], text.c_str());
}

} // namespace

std::string ReadToolIcon(const char *program, ToolIcon &icon) {
    DiskObject *object = Icon()->GetDiskObject(program);
    const std::string file = std::string(program) + ".info";
    if (object == nullptr) {
        return LastIconError() == ERROR_OBJECT_NOT_FOUND
                   ? "there is no icon " + file + " to start it from"
                   : file + " is no icon to start it from";
    }
    std::string why;
    if (object->do_Type != WBTOOL) {
        why = file + " is " + IconKind(object->do_Type) + " icon, not a tool's, to start it from";
    }
    icon.stackSize = object->do_StackSize;
    if (object->do_ToolWindow != nullptr) {
        icon.toolWindow = object->do_ToolWindow;
    }
    Icon()->FreeDiskObject(object);
    return why;
}

WorkbenchStart StartFromWorkbench(const char *program, const ToolIcon &icon, Process &process) {
    KeepSettingPathsWhereTheyWere();
    const std::filesystem::path path = std::filesystem::absolute(program);
    WorkbenchStart start;
    start.drawer = Dos()->Lock(path.parent_path().c_str(), SHARED_LOCK);
    start.currentDrawer = Dos()->DupLock(start.drawer);
    process.pr_CLI = ZERO;
    Dos()->SetCurrentDir(start.currentDrawer);

    start.replyPort = Exec()->CreateMsgPort();
    auto *arguments = new WBArg[1];
    arguments[0].wa_Lock = start.drawer;
    arguments[0].wa_Name = CopyOf(path.filename().string());
    start.message = new WBStartup{};
    start.message->sm_Message.mn_Node.ln_Type = NT_MESSAGE;
    start.message->sm_Message.mn_ReplyPort = start.replyPort;
    start.message->sm_Message.mn_Length = sizeof(WBStartup);
    start.message->sm_Process = &process.pr_MsgPort;
    // The program is no segment list of dos.library's here.
    start.message->sm_Segment = ZERO;
    start.message->sm_NumArgs = 1;
    start.message->sm_ToolWindow = icon.toolWindow ? CopyOf(*icon.toolWindow) : nullptr;
    start.message->sm_ArgList = arguments;
    Exec()->PutMsg(&process.pr_MsgPort, &start.message->sm_Message);
    return start;
}

std::string EndWorkbenchStart(const WorkbenchStart &start, Process &process) {
    std::string faults;
    auto fault = [&faults](const char *what) {
        faults += faults.empty() ? "" : "; ";
        faults += what;
    };
    if (Exec()->GetMsg(start.replyPort) != &start.message->sm_Message) {
        fault("it did not reply its start-up message, so the Workbench could never unload it");
        ForgetMessage(&start.message->sm_Message);
    }
    if (IsLockHeld(start.drawer)) {
        Dos()->UnLock(start.drawer);
    } else {
        fault("it unlocked the lock on its drawer that the start-up message lends it");
    }
    // dos.library gives back the lock on the current drawer of a process that has ended, the one
    // it has then: had the program left another there, the platform would lose the Workbench's.
    // Here both are given back, and the fault named.
    const BPTR current = process.pr_CurrentDir;
    if (current != start.currentDrawer) {
        fault("it ended in another current drawer than the one it was started in");
    } else if (!IsLockHeld(current)) {
        fault("it unlocked the lock on its current drawer");
    }
    Dos()->SetCurrentDir(ZERO);
    if (IsLockHeld(current)) {
        Dos()->UnLock(current);
    }
    if (current != start.currentDrawer && IsLockHeld(start.currentDrawer)) {
        Dos()->UnLock(start.currentDrawer);
    }
    Exec()->DeleteMsgPort(start.replyPort);
    return faults;
}

} // namespace host::amiga_run
