// The start-up code: before the program's main() runs it makes SysBase, IExec, DOSBase and IDOS
// valid, as the platform's C library start-up does, and at exit gives them back. main() is the
// program's entry point as it stands and its result is the process's exit status.
#include "host/clock.h"
#include "host/exec.h"
#include "host/fail.h"
#include "host/libraries.h"

#include <proto/dos.h>
#include <proto/exec.h>

#include <cstdio>
#include <cstdlib>

struct Library *SysBase = nullptr;
struct ExecIFace *IExec = nullptr;
struct Library *DOSBase = nullptr;
struct DOSIFace *IDOS = nullptr;

namespace host {
namespace {

// Anything still open here was taken by the program and never given back.
void ReportHeldLibraries() {
    if (ProgramEndedEarly()) {
        return;
    }
    for (const HostLibrary *row = HostLibraries; row->name != nullptr; ++row) {
        int opens = OpenLibraryCount(row->name);
        int interfaces = InterfaceCount(row->name);
        if (opens != 0 || interfaces != 0) {
            std::fprintf(stderr, "exec: %s still held at exit: %d open(s), %d interface(s)\n",
                         row->name, opens, interfaces);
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
    ReportHeldLibraries();
}

// Runs before every ordinary static constructor, so that those may use IExec and IDOS too. The
// registry lives in function-local statics and is built by the first call into it here. The
// exit handler is registered before the program's own statics are built, so it runs after
// their destructors, which may still close what they opened.
__attribute__((constructor(101))) void StartUp() {
    ElapsedMicros(); // message time stamps count from here
    auto *exec = reinterpret_cast<ExecIFace *>(ExecMainInterface());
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
