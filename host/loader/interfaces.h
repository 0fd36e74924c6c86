// The interfaces the program is given, laid out as the platform lays them out: the interface
// data (the library base at 16, the reference count at 20, ...), the four standard members
// Obtain, Release, Expunge and Clone at 60 to 72, then each call of the library at its offset,
// called with the interface itself as its first argument. Behind each stands the host's own
// interface of the library; a slot the host has no call for ends the program, naming it.
#pragma once

#include "host/loader/bridge.h"

#include <exec/interfaces.h>

#include <cstdint>
#include <vector>

namespace host::loader {

// One call of a library: the offset of its slot and the host call behind it.
struct SlotRow {
    uint32_t offset;
    const char *name;
    SlotCall call;
};

struct PlatformLibrary {
    const char *name;      // as the program opens it: "intuition.library"
    const char *interface; // the platform's name of its main interface structure
    uint32_t size;         // the size of that structure
    const SlotRow *rows;   // ended by a row whose name is nullptr
};

// Ended by a row whose name is nullptr.
extern const PlatformLibrary PlatformLibraries[];
const PlatformLibrary *FindPlatformLibrary(const char *name);

// The slot tables, each in the file of its library's calls.
extern const SlotRow ExecRows[], DosRows[], IntuitionRows[], GraphicsRows[], GadToolsRows[],
    AslRows[], NewlibRows[], NoRows[];

struct PlatformInterface {
    uint32_t *words; // what the program sees
    const PlatformLibrary *library;
    struct Interface *host; // the host's interface behind it
    std::vector<Slot> slots;
};

// Where the interface data puts the library base and the reference count.
constexpr uint32_t LibBaseOffset = 16;
constexpr uint32_t RefCountOffset = 20;

// A new interface of library over the host's interface; it lives as long as the run.
PlatformInterface *MakeInterface(const PlatformLibrary *library, uint32_t libraryBase,
                                 struct Interface *host);
// The interface whose words the program holds at address, or nullptr.
PlatformInterface *FindInterface(uint32_t address);

// The interface a slot belongs to.
inline const PlatformInterface &OwnerOf(const Slot &slot) {
    return *static_cast<const PlatformInterface *>(slot.owner);
}

} // namespace host::loader
