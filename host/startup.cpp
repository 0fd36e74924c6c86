// The start-up code: before the program's main() runs it makes SysBase, IExec, DOSBase and IDOS
// valid, as the platform's C library start-up does, and at exit gives them back. main() is the
// program's entry point as it stands and its result is the process's exit status.
#include "host/asl.h"
#include "host/core/clock.h"
#include "host/core/early_end.h"
#include "host/core/libraries.h"
#include "host/dos.h"
#include "host/exec.h"
#include "host/gadtools.h"
#include "host/icon.h"
#include "host/intuition.h"

#include <proto/dos.h>
#include <proto/exec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct Library *SysBase = nullptr;
struct ExecIFace *IExec = nullptr;
struct Library *DOSBase = nullptr;
struct DOSIFace *IDOS = nullptr;

namespace host {
namespace {

// "3 visual informations" for a count that is not 0.
void Count(Held &held, int count, const char *one, const char *many) {
    if (count != 0) {
        held.push_back(std::to_string(count) + " " + (count == 1 ? one : many));
    }
}

} // namespace

// What a program still holds of each library, as its row of host/core/libraries.def names it.
Held HeldOfExec() {
    Held held;
    for (const HostLibrary *row = HostLibraries; row->name != nullptr; ++row) {
        int opens = OpenLibraryCount(row->name);
        int interfaces = InterfaceCount(row->name);
        if (opens != 0 || interfaces != 0) {
            held.push_back(std::string(row->name) + ": " + std::to_string(opens) + " open(s), " +
                           std::to_string(interfaces) + " interface(s)");
        }
    }
    Count(held, MessagePortCount(), "message port", "message ports");
    Count(held, SignalCount(), "signal bit", "signal bits");
    return held;
}

Held HeldOfDos() {
    Held held;
    Count(held, LockCount(), "file lock", "file locks");
    return held;
}

Held HeldOfIntuition() {
    Held held;
    Count(held, PubScreenLockCount(), "lock on the default public screen",
          "locks on the default public screen");
    for (const std::string &title : OpenWindowTitles()) {
        held.push_back("window \"" + title + "\"");
    }
    return held;
}

Held HeldOfGadTools() {
    Held held;
    Count(held, GadgetChainCount(), "gadget chain", "gadget chains");
    Count(held, VisualInfoCount(), "visual information", "visual informations");
    return held;
}

Held HeldOfAsl() {
    Held held;
    Count(held, FileRequesterCount(), "file requester", "file requesters");
    return held;
}

Held HeldOfIcon() {
    Held held;
    Count(held, DiskObjectCount(), "disk object", "disk objects");
    return held;
}

namespace {

// Anything still held here was taken by the program and never given back.
void ReportHeldResources() {
    if (ProgramEndedEarly()) {
        return;
    }
    for (const HostLibrary *row = HostLibraries; row->name != nullptr; ++row) {
        if (row->held == nullptr) {
            continue;
        }
        // "exec" for exec.library
        const std::string library(row->name, std::strcspn(row->name, "."));
        for (const std::string &what : row->held()) {
            std::fprintf(stderr, "%s: %s still held at exit\n", library.c_str(), what.c_str());
        }
    }
}

void GiveBackStartUpLibraries() {
    IExec->DropInterface(reinterpret_cast<Interface *>(IDOS));
    IExec->CloseLibrary(DOSBase);
    IDOS = nullptr;
    DOSBase = nullptr;
    ExecIFace *exec = IExec;
    exec->DropInterface(reinterpret_cast<Interface *>(IExec));
    exec->CloseLibrary(SysBase);
    IExec = nullptr;
    SysBase = nullptr;
    ReportHeldResources();
}

// Runs before every ordinary static constructor, so that those may use IExec and IDOS too. The
// registry lives in function-local statics and is built by the first call into it here. The
// exit handler is registered before the program's own statics are built, so it runs after
// their destructors, which may still close what they opened.
__attribute__((constructor(101))) void StartUp() {
    ElapsedMicros(); // message time stamps count from here
    ExecIFace *exec = Exec();
    SysBase = exec->OpenLibrary("exec.library", 0);
    IExec = reinterpret_cast<ExecIFace *>(exec->GetInterface(SysBase, "main", 1, nullptr));
    if (IExec == nullptr) {
        std::fputs("exec.library is not available; AMIGA_HOST_LIBRARIES removed it\n", stderr);
        std::_Exit(20);
    }
    // Without dos.library IDOS stays NULL and the program sees that.
    DOSBase = IExec->OpenLibrary("dos.library", 0);
    IDOS = reinterpret_cast<DOSIFace *>(IExec->GetInterface(DOSBase, "main", 1, nullptr));
    std::atexit(GiveBackStartUpLibraries);
}

} // namespace
} // namespace host
