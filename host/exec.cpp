// exec as a library: the registry of the host's libraries with their open and interface counts,
// and exec's own interface. Everything the program asks of exec comes through it.
#include "host/exec/state.h"

#include "host/core/environment.h"
#include "host/core/fail.h"
#include "host/core/libraries.h"

#include <interfaces/exec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
namespace exec {
namespace {

// One library of HostLibraries with the base exec hands out for it.
struct LibraryState {
    const HostLibrary *row;
    Library base;
};

// Built on first use and never destroyed, so opens and closes made by other static objects'
// constructors or destructors, or at exit, still find it.
std::vector<LibraryState> &Libraries() {
    static std::vector<LibraryState> &libraries = *[] {
        auto *states = new std::vector<LibraryState>;
        for (const HostLibrary *row = HostLibraries; row->name != nullptr; ++row) {
            states->push_back({row, {}});
        }
        for (LibraryState &state : *states) {
            state.base.lib_Node.ln_Type = NT_LIBRARY;
            state.base.lib_Node.ln_Name = const_cast<char *>(state.row->name);
            state.base.lib_Version = state.row->version;
            state.base.lib_Revision = state.row->revision;
        }
        return states;
    }();
    return libraries;
}

LibraryState *FindLibrary(std::string_view name) {
    for (LibraryState &state : Libraries()) {
        if (name == state.row->name) {
            return &state;
        }
    }
    return nullptr;
}

LibraryState *StateOfBase(const Library *base) {
    for (LibraryState &state : Libraries()) {
        if (&state.base == base) {
            return &state;
        }
    }
    HOST_PROGRAMMER_ERROR("a library base that exec never handed out");
}

// What AMIGA_HOST_LIBRARIES says of one library: name=VERSION, name=missing, name=nointerface.
struct LibraryOverride {
    bool missing = false;
    bool noInterface = false;
    std::optional<UWORD> version;
};

// AMIGA_HOST_LIBRARIES refused, with what is wrong with one of its entries.
[[noreturn]] void RefuseLibraries(const std::string &why) {
    std::string takes = "name=VERSION (0 to 65535), name=missing or name=nointerface, "
                        "comma-separated, of the host's libraries:";
    for (const HostLibrary *row = HostLibraries; row->name != nullptr; ++row) {
        takes += std::string(row == HostLibraries ? " " : ", ") + row->name;
    }
    RefuseSetting("AMIGA_HOST_LIBRARIES", Setting("AMIGA_HOST_LIBRARIES"), why, takes);
}

// Read at every call, so a test may change the registry between runs; every entry is checked,
// not only the one of the library asked for.
LibraryOverride OverrideFor(std::string_view name) {
    LibraryOverride result;
    for (std::string_view listed : ListSetting("AMIGA_HOST_LIBRARIES")) {
        SettingItem item = SplitItem(listed, '=');
        if (!item.hasValue) {
            RefuseLibraries(Quoted(listed) + " is not name=VALUE");
        }
        if (FindLibrary(item.name) == nullptr) {
            RefuseLibraries(Quoted(item.name) + " is no library of the host");
        }
        const bool ours = item.name == name;
        if (item.value == "missing") {
            result.missing = result.missing || ours;
        } else if (item.value == "nointerface") {
            result.noInterface = result.noInterface || ours;
        } else if (std::optional<long> version = WholeNumber(item.value);
                   version && *version <= 0xffff) {
            if (ours) {
                result.version = static_cast<UWORD>(*version);
            }
        } else {
            RefuseLibraries(Quoted(listed) +
                            " has no version from 0 to 65535, missing or nointerface");
        }
    }
    return result;
}

// A call on a library that fails only because AMIGA_HOST_LIBRARIES says so: the program may say
// no more than that it failed, so the host names the cause, on standard error.
void SayRefusedBySetting(const char *call, const char *library, const std::string &value) {
    std::fprintf(stderr, "exec: %s of %s gives NULL, as AMIGA_HOST_LIBRARIES says: %s=%s\n", call,
                 library, library, value.c_str());
}

} // namespace

struct Library *OpenLibrary(CONST_STRPTR name, ULONG version) {
    LibraryState *state = name != nullptr ? FindLibrary(name) : nullptr;
    if (state == nullptr) {
        return nullptr;
    }
    LibraryOverride override = OverrideFor(state->row->name);
    if (override.missing) {
        SayRefusedBySetting("OpenLibrary", state->row->name, "missing");
        return nullptr;
    }
    state->base.lib_Version = override.version.value_or(state->row->version);
    if (state->base.lib_Version < version) {
        if (override.version) {
            SayRefusedBySetting(("OpenLibrary version " + std::to_string(version)).c_str(),
                                state->row->name, std::to_string(*override.version));
        }
        return nullptr;
    }
    ++state->base.lib_OpenCnt;
    return &state->base;
}

// Its result is an address the program never uses; the host gives NULL.
APTR CloseLibrary(struct Library *library) {
    if (library == nullptr) {
        return nullptr;
    }
    LibraryState *state = StateOfBase(library);
    if (state->base.lib_OpenCnt == 0) {
        HOST_PROGRAMMER_ERROR("CloseLibrary of a library that is not open");
    }
    // An interface lives on its library: the last close comes after every DropInterface.
    if (state->base.lib_OpenCnt == 1 && state->row->mainInterface != nullptr &&
        state->row->mainInterface()->Data.RefCount != 0) {
        HOST_PROGRAMMER_ERROR("CloseLibrary while an interface got from that library is still "
                              "held; DropInterface comes first");
    }
    --state->base.lib_OpenCnt;
    return nullptr;
}

struct Interface *GetInterface(struct Library *library, CONST_STRPTR name, ULONG version,
                               const struct TagItem *) {
    if (library == nullptr) {
        return nullptr;
    }
    LibraryState *state = StateOfBase(library);
    if (state->base.lib_OpenCnt == 0) {
        HOST_PROGRAMMER_ERROR("GetInterface on a library that is not open");
    }
    // Every host library has one interface, "main", of version 1.
    if (name == nullptr || std::strcmp(name, "main") != 0 || version > 1 ||
        state->row->mainInterface == nullptr) {
        return nullptr;
    }
    if (OverrideFor(state->row->name).noInterface) {
        SayRefusedBySetting("GetInterface", state->row->name, "nointerface");
        return nullptr;
    }
    Interface *iface = state->row->mainInterface();
    iface->Data.LibBase = library;
    iface->Data.Name = "main";
    iface->Data.Version = 1;
    ++iface->Data.RefCount;
    return iface;
}

void DropInterface(struct Interface *iface) {
    if (iface == nullptr) {
        return;
    }
    LibraryState *state = StateOfBase(iface->Data.LibBase);
    if (state->row->mainInterface == nullptr || state->row->mainInterface() != iface) {
        HOST_PROGRAMMER_ERROR("DropInterface of an interface that exec never handed out");
    }
    if (iface->Data.RefCount == 0) {
        HOST_PROGRAMMER_ERROR("DropInterface of an interface that is not held (dropped already)");
    }
    --iface->Data.RefCount;
}

} // namespace exec

struct Interface *ExecMainInterface() {
    static ExecIFace iface = {
        .Data = {},
#define HOST_CALL(name, offset, function) .name = function,
#include "host/exec.def"
    };
    return reinterpret_cast<Interface *>(&iface);
}

int OpenLibraryCount(const char *name) {
    exec::LibraryState *state = exec::FindLibrary(name);
    return state != nullptr ? state->base.lib_OpenCnt : 0;
}

int InterfaceCount(const char *name) {
    exec::LibraryState *state = exec::FindLibrary(name);
    if (state == nullptr || state->row->mainInterface == nullptr) {
        return 0;
    }
    return static_cast<int>(state->row->mainInterface()->Data.RefCount);
}

} // namespace host
