// exec's calls at their offsets in the platform's interface. Libraries and interfaces are the
// host's, opened and counted by the host's exec, except the ones that only the platform's C
// library start-up opens (host/core/libraries.def): utility.library, of which it takes just the
// interface, and newlib.library, the C library itself, which this loader serves (newlib.cpp).
#include "host/amiga_run/exec_calls.h"

#include "host/amiga_run/slot_calls.h"

#include <exec/execbase.h>
#include <proto/exec.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace host::amiga_run {
namespace {

// The base and the one interface of a library the loader serves itself.
struct OwnLibrary {
    Library *base = nullptr;
    PlatformInterface *iface = nullptr;
};

std::map<const PlatformLibrary *, OwnLibrary> &OwnLibraries() {
    static std::map<const PlatformLibrary *, OwnLibrary> own;
    return own;
}

// Which library each base the host's exec handed out is, for its interfaces.
std::map<const Library *, const PlatformLibrary *> &HostBases() {
    static std::map<const Library *, const PlatformLibrary *> bases;
    return bases;
}

// An interface as the program holds it: its words.
struct Interface *ProgramView(const PlatformInterface &iface) {
    return reinterpret_cast<struct Interface *>(iface.words);
}

// The platform interface standing for each host interface.
std::map<struct Interface *, PlatformInterface *> &Wrapped() {
    static std::map<struct Interface *, PlatformInterface *> wrapped;
    return wrapped;
}

void Describe(Library &base, const PlatformLibrary &library) {
    base.lib_Node.ln_Type = NT_LIBRARY;
    base.lib_Node.ln_Name = const_cast<char *>(library.name);
    base.lib_Version = library.version;
    base.lib_Revision = library.revision;
}

OwnLibrary *FindOwn(const char *name) {
    for (auto &[library, own] : OwnLibraries()) {
        if (name != nullptr && std::strcmp(library->name, name) == 0) {
            return &own;
        }
    }
    return nullptr;
}

OwnLibrary *OwnOfBase(const Library *base) {
    for (auto &[library, own] : OwnLibraries()) {
        if (base != nullptr && own.base == base) {
            return &own;
        }
    }
    return nullptr;
}

// The start-up code raises an alert when a library it needs does not open; here that is a line
// on the error output, and the start-up goes on to end the program.
void AlertForProgram(uint32_t code) {
    std::fprintf(stderr, "amiga-run: alert %08lX\n", static_cast<unsigned long>(code));
}

} // namespace

#define IFACE ExecIFace
#define CALL_TABLE "host/exec.def"
const CallRow ExecCalls[] = {
#include "host/amiga_run/rows.h"
};

uint32_t MakeExecBase() {
    const PlatformLibrary *exec = FindPlatformLibrary("exec.library");
    auto *base = new ExecBase{};
    Describe(base->LibNode, *exec);
    PlatformInterface *iface =
        MakeInterface(exec, ToWord(base), reinterpret_cast<struct Interface *>(IExec));
    base->MainInterface = ProgramView(*iface);
    for (const PlatformLibrary *library = PlatformLibraries; library->name != nullptr; ++library) {
        if (library->own) {
            OwnLibrary &own = OwnLibraries()[library];
            own.base = new Library{};
            Describe(*own.base, *library);
            own.iface = MakeInterface(library, ToWord(own.base), nullptr);
        }
    }
    return ToWord(base);
}

struct Library *OpenLibraryForProgram(CONST_STRPTR name, ULONG version) {
    if (OwnLibrary *own = FindOwn(name)) {
        if (version > own->base->lib_Version) {
            return nullptr;
        }
        ++own->base->lib_OpenCnt;
        return own->base;
    }
    struct Library *base = IExec->OpenLibrary(name, version);
    if (base != nullptr) {
        HostBases()[base] = FindPlatformLibrary(name);
    }
    return base;
}

void CloseLibraryForProgram(struct Library *base) {
    if (OwnLibrary *own = OwnOfBase(base)) {
        --own->base->lib_OpenCnt;
        return;
    }
    IExec->CloseLibrary(base);
}

struct Interface *GetInterfaceForProgram(struct Library *base, CONST_STRPTR name, ULONG version,
                                         const struct TagItem *tags) {
    if (OwnLibrary *own = OwnOfBase(base)) {
        return name != nullptr && std::strcmp(name, "main") == 0 && version <= 1
                   ? ProgramView(*own->iface)
                   : nullptr;
    }
    struct Interface *host = IExec->GetInterface(base, name, version, tags);
    if (host == nullptr) {
        return nullptr;
    }
    PlatformInterface *&iface = Wrapped()[host];
    if (iface == nullptr) {
        auto known = HostBases().find(base);
        const PlatformLibrary *library = known != HostBases().end() ? known->second : nullptr;
        if (library == nullptr) {
            IExec->DropInterface(host);
            return nullptr;
        }
        iface = MakeInterface(library, ToWord(base), host);
    }
    return ProgramView(*iface);
}

void DropInterfaceForProgram(struct Interface *address) {
    PlatformInterface *iface = FindInterface(ToWord(address));
    if (iface != nullptr && iface->host == nullptr) {
        return; // one of the loader's own libraries, which counts nothing
    }
    // Any other address goes to the host's exec as it stands, which judges it.
    IExec->DropInterface(iface != nullptr ? iface->host : address);
}

} // namespace host::amiga_run
