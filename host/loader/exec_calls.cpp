// exec's calls at their offsets in the platform's interface. Libraries and interfaces are the
// host's, opened and counted by the host's exec, except the two that only the platform's C
// library start-up opens: utility.library, of which it takes just the interface, and
// newlib.library, the C library itself, which this loader serves (newlib.cpp).
#include "host/loader/exec_calls.h"

#include "host/loader/forward.h"

#include <proto/exec.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace host::loader {
namespace {

// A library the loader serves itself.
struct OwnLibrary {
    const char *name;
    uint16_t version;
    uint16_t revision;
    uint32_t base = 0;
    PlatformInterface *iface = nullptr;
};

// name              version  revision
// clang-format off
OwnLibrary OwnLibraries[] = {
    {"utility.library", 54,  16},
    {"newlib.library",  53,  30},
};
// clang-format on

// Which library each base the host's exec handed out is, for its interfaces.
std::map<uint32_t, std::string> &HostBases() {
    static std::map<uint32_t, std::string> bases;
    return bases;
}

// The platform interface standing for each host interface.
std::map<struct Interface *, PlatformInterface *> &Wrapped() {
    static std::map<struct Interface *, PlatformInterface *> wrapped;
    return wrapped;
}

template <typename T>
void Put(uint32_t base, uint32_t offset, T value) {
    std::memcpy(FromWord<unsigned char *>(base) + offset, &value, sizeof value);
}

template <typename T>
T Get(uint32_t base, uint32_t offset) {
    T value;
    std::memcpy(&value, FromWord<unsigned char *>(base) + offset, sizeof value);
    return value;
}

uint32_t MakeLibraryBase(uint32_t size, const char *name, uint16_t version, uint16_t revision) {
    uint32_t base = ToWord(new unsigned char[size]());
    Put(base, LibNameOffset, ToWord(name));
    Put(base, LibVersionOffset, version);
    Put(base, LibRevisionOffset, revision);
    return base;
}

OwnLibrary *FindOwn(const char *name) {
    for (OwnLibrary &own : OwnLibraries) {
        if (name != nullptr && std::strcmp(own.name, name) == 0) {
            return &own;
        }
    }
    return nullptr;
}

OwnLibrary *OwnOfBase(uint32_t base) {
    for (OwnLibrary &own : OwnLibraries) {
        if (base != 0 && own.base == base) {
            return &own;
        }
    }
    return nullptr;
}

uint32_t OpenLibrary(const Slot &, const CallFrame &frame) {
    return OpenLibraryForProgram(FromWord<const char *>(frame.regs[1]), frame.regs[2]);
}

uint32_t CloseLibrary(const Slot &, const CallFrame &frame) {
    CloseLibraryForProgram(frame.regs[1]);
    return 0;
}

uint32_t GetInterface(const Slot &, const CallFrame &frame) {
    return GetInterfaceForProgram(frame.regs[1], FromWord<const char *>(frame.regs[2]),
                                  frame.regs[3], frame.regs[4]);
}

uint32_t DropInterface(const Slot &, const CallFrame &frame) {
    DropInterfaceForProgram(frame.regs[1]);
    return 0;
}

// The start-up code raises an alert when a library it needs does not open; here that is a line
// on the error output, and the start-up goes on to end the program.
uint32_t Alert(const Slot &, const CallFrame &frame) {
    std::fprintf(stderr, "amiga-run: alert %08lX\n", static_cast<unsigned long>(frame.regs[1]));
    return 0;
}

} // namespace

// offset  call            host call
// clang-format off
const SlotRow ExecRows[] = {
    {76,  "AddHead",       Method<&ExecIFace::AddHead>::Call},
    {88,  "AddTail",       Method<&ExecIFace::AddTail>::Call},
    {156, "Forbid",        Method<&ExecIFace::Forbid>::Call},
    {200, "Permit",        Method<&ExecIFace::Permit>::Call},
    {208, "RemHead",       Method<&ExecIFace::RemHead>::Call},
    {216, "Remove",        Method<&ExecIFace::Remove>::Call},
    {260, "FindTask",      Method<&ExecIFace::FindTask>::Call},
    {276, "AllocSignal",   Method<&ExecIFace::AllocSignal>::Call},
    {280, "FreeSignal",    Method<&ExecIFace::FreeSignal>::Call},
    {288, "SetSignal",     Method<&ExecIFace::SetSignal>::Call},
    {292, "Signal",        Method<&ExecIFace::Signal>::Call},
    {296, "Wait",          Method<&ExecIFace::Wait>::Call},
    {308, "CreateMsgPort", Method<&ExecIFace::CreateMsgPort>::Call},
    {316, "DeleteMsgPort", Method<&ExecIFace::DeleteMsgPort>::Call},
    {324, "GetMsg",        Method<&ExecIFace::GetMsg>::Call},
    {328, "PutMsg",        Method<&ExecIFace::PutMsg>::Call},
    {336, "ReplyMsg",      Method<&ExecIFace::ReplyMsg>::Call},
    {424, "OpenLibrary",   OpenLibrary},
    {428, "CloseLibrary",  CloseLibrary},
    {448, "GetInterface",  GetInterface},
    {456, "DropInterface", DropInterface},
    {572, "Alert",         Alert},
    {708, "FreeSysObject", Method<&ExecIFace::FreeSysObject>::Call},
    {724, "NewList",       Method<&ExecIFace::NewList>::Call},
    {0,   nullptr,         nullptr},
};
// clang-format on

uint32_t MakeExecBase() {
    uint32_t base = MakeLibraryBase(ExecBaseSize, "exec.library", 54, 0);
    PlatformInterface *iface = MakeInterface(FindPlatformLibrary("exec.library"), base,
                                             reinterpret_cast<struct Interface *>(IExec));
    Put(base, MainInterfaceOffset, ToWord(iface->words));
    for (OwnLibrary &own : OwnLibraries) {
        own.base = MakeLibraryBase(LibrarySize, own.name, own.version, own.revision);
        own.iface = MakeInterface(FindPlatformLibrary(own.name), own.base, nullptr);
    }
    return base;
}

uint32_t OpenLibraryForProgram(const char *name, uint32_t version) {
    if (OwnLibrary *own = FindOwn(name)) {
        if (version > own->version) {
            return 0;
        }
        Put(own->base, LibOpenCountOffset,
            static_cast<uint16_t>(Get<uint16_t>(own->base, LibOpenCountOffset) + 1));
        return own->base;
    }
    uint32_t base = ToWord(IExec->OpenLibrary(name, version));
    if (base != 0) {
        HostBases()[base] = name;
    }
    return base;
}

void CloseLibraryForProgram(uint32_t base) {
    if (OwnLibrary *own = OwnOfBase(base)) {
        Put(own->base, LibOpenCountOffset,
            static_cast<uint16_t>(Get<uint16_t>(own->base, LibOpenCountOffset) - 1));
        return;
    }
    IExec->CloseLibrary(FromWord<struct Library *>(base));
}

uint32_t GetInterfaceForProgram(uint32_t base, const char *name, uint32_t version, uint32_t tags) {
    if (OwnLibrary *own = OwnOfBase(base)) {
        return name != nullptr && std::strcmp(name, "main") == 0 && version <= 1
                   ? ToWord(own->iface->words)
                   : 0;
    }
    struct Interface *host = IExec->GetInterface(FromWord<struct Library *>(base), name, version,
                                                 FromWord<const struct TagItem *>(tags));
    if (host == nullptr) {
        return 0;
    }
    PlatformInterface *&iface = Wrapped()[host];
    if (iface == nullptr) {
        auto known = HostBases().find(base);
        const PlatformLibrary *library =
            known != HostBases().end() ? FindPlatformLibrary(known->second.c_str()) : nullptr;
        if (library == nullptr) {
            IExec->DropInterface(host);
            return 0;
        }
        iface = MakeInterface(library, base, host);
    }
    return ToWord(iface->words);
}

void DropInterfaceForProgram(uint32_t address) {
    PlatformInterface *iface = FindInterface(address);
    if (iface != nullptr && iface->host == nullptr) {
        return; // one of the loader's own libraries, which counts nothing
    }
    // Any other address goes to the host's exec as it stands, which judges it.
    IExec->DropInterface(iface != nullptr ? iface->host : FromWord<struct Interface *>(address));
}

} // namespace host::loader
