// The interfaces the program is given, laid out as the platform lays them out: the interface
// data (the library base at 16, the reference count at 20, ...), the four standard members
// Obtain, Release, Expunge and Clone at 60 to 72, then each call of the library at its offset,
// called with the interface itself as its first argument. Behind each stands the host's own
// interface of the library.
//
// Only the slots the host serves have stubs. Every other slot points into a region of the
// interface's own that can be neither read nor run: a call of one faults there, and the fault's
// address tells the interface and the offset, so the program ends with a line naming the call.
#pragma once

#include "host/amiga_run/crossing.h"

#include <exec/interfaces.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::amiga_run {

// A library the program may open, its row of host/core/libraries.def.
struct PlatformLibrary {
    const char *name; // as the program opens it: "intuition.library"
    uint16_t version;
    uint16_t revision;
    uint32_t size;        // the size of its main interface on the platform
    const CallRow *calls; // ended by a row whose name is nullptr
    bool own;             // served by the loader itself, not by the host's exec
};

// Ended by a row whose name is nullptr.
extern const PlatformLibrary PlatformLibraries[];
const PlatformLibrary *FindPlatformLibrary(const char *name);

// The tables of calls, each made in the file of its library's calls from its rows.
#define HOST_LIBRARY(name, version, revision, size, mainInterface, held, calls)                    \
    extern const CallRow calls[];
#define LOADER_LIBRARY(name, version, revision, size, calls) extern const CallRow calls[];
#include "host/core/libraries.def"

// The name the platform gives the call at offset of library, or nullptr when the table names
// none there (the standard members included).
const char *CallName(const PlatformLibrary &library, uint32_t offset);

struct PlatformInterface {
    uint32_t *words; // what the program sees
    const PlatformLibrary *library;
    struct Interface *host; // the host's interface behind it
    uint32_t unserved;      // the slots not served point at unserved + their offset
    std::vector<Slot> slots;
};

// Where the interface data puts the library base and the reference count, and where the calls
// begin: after Reserved4, the interface data's last member on the platform (the host's
// InterfaceData keeps one more of its own).
constexpr uint32_t LibBaseOffset = offsetof(InterfaceData, LibBase);
constexpr uint32_t RefCountOffset = offsetof(InterfaceData, RefCount);
constexpr uint32_t FirstSlot = offsetof(InterfaceData, Reserved4) + 4;

// A new interface of library over the host's interface; it lives as long as the run.
PlatformInterface *MakeInterface(const PlatformLibrary *library, uint32_t libraryBase,
                                 struct Interface *host);
// The interface whose words the program holds at address, or nullptr.
PlatformInterface *FindInterface(uint32_t address);

// The interface a slot belongs to.
inline const PlatformInterface &OwnerOf(const Slot &slot) {
    return *static_cast<const PlatformInterface *>(slot.owner);
}

} // namespace host::amiga_run
