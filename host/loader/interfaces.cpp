// The libraries the program may open and the making of their interfaces at the platform's
// layout, with the four standard members every interface has.
#include "host/loader/interfaces.h"

#include "host/core/early_end.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>

namespace host::loader {
namespace {

constexpr uint32_t FirstSlot = 60; // the slots begin after the interface data
constexpr uint32_t VersionOffset = 24;
constexpr uint32_t PositiveSizeOffset = 36;

uint32_t &WordAt(const PlatformInterface &iface, uint32_t offset) {
    return iface.words[offset / 4];
}

PlatformInterface &Self(const Slot &slot, const CallFrame &frame) {
    PlatformInterface *self = FindInterface(frame.regs[0]);
    if (self == nullptr) {
        self = const_cast<PlatformInterface *>(&OwnerOf(slot));
    }
    return *self;
}

uint32_t Obtain(const Slot &slot, const CallFrame &frame) {
    return ++WordAt(Self(slot, frame), RefCountOffset);
}

uint32_t Release(const Slot &slot, const CallFrame &frame) {
    return --WordAt(Self(slot, frame), RefCountOffset);
}

// Interfaces here are never expunged or cloned; Clone's NULL tells the caller so.
uint32_t NoInterface(const Slot &, const CallFrame &) {
    return 0;
}

uint32_t Missing(const Slot &slot, const CallFrame &) {
    std::fprintf(stderr,
                 "amiga-run: the program called %s's %s at offset %u, which this host does "
                 "not provide\n",
                 OwnerOf(slot).library->name, OwnerOf(slot).library->interface,
                 static_cast<unsigned>(slot.offset));
    EndProgram(20);
}

// offset  standard member
// clang-format off
const SlotRow StandardRows[] = {
    {60, "Obtain",  Obtain},
    {64, "Release", Release},
    {68, "Expunge", NoInterface},
    {72, "Clone",   NoInterface},
    {0,  nullptr,   nullptr},
};
// clang-format on

SlotCall CallAt(const PlatformLibrary *library, uint32_t offset) {
    for (const SlotRow *rows : {StandardRows, library->rows}) {
        for (const SlotRow *row = rows; row->name != nullptr; ++row) {
            if (row->offset == offset) {
                return row->call;
            }
        }
    }
    return Missing;
}

std::map<uint32_t, PlatformInterface *> &Interfaces() {
    static std::map<uint32_t, PlatformInterface *> interfaces;
    return interfaces;
}

} // namespace

const SlotRow NoRows[] = {{0, nullptr, nullptr}};

// library                 interface structure  its size  calls
// clang-format off
const PlatformLibrary PlatformLibraries[] = {
    {"exec.library",         "ExecIFace",        1036, ExecRows},
    {"dos.library",          "DOSIFace",         1296, DosRows},
    {"intuition.library",    "IntuitionIFace",    996, IntuitionRows},
    {"graphics.library",     "GraphicsIFace",     936, GraphicsRows},
    {"gadtools.library",     "GadToolsIFace",     208, GadToolsRows},
    {"asl.library",          "AslIFace",          132, AslRows},
    {"Picasso96API.library", "P96IFace",          232, NoRows},
    {"datatypes.library",    "DataTypesIFace",    312, NoRows},
    {"icon.library",         "IconIFace",         224, NoRows},
    {"commodities.library",  "CommoditiesIFace",  196, NoRows},
    {"utility.library",      "UtilityIFace",      364, NoRows},
    {"newlib.library",       "Interface",        4168, NewlibRows},
    {nullptr,                nullptr,               0, nullptr},
};
// clang-format on

const PlatformLibrary *FindPlatformLibrary(const char *name) {
    for (const PlatformLibrary *library = PlatformLibraries; library->name != nullptr; ++library) {
        if (strcasecmp(library->name, name) == 0) {
            return library;
        }
    }
    return nullptr;
}

PlatformInterface *MakeInterface(const PlatformLibrary *library, uint32_t libraryBase,
                                 struct Interface *host) {
    auto *iface = new PlatformInterface{};
    iface->words = static_cast<uint32_t *>(std::calloc(library->size / 4, 4));
    iface->library = library;
    iface->host = host;
    WordAt(*iface, LibBaseOffset) = libraryBase;
    WordAt(*iface, VersionOffset) = 1;
    WordAt(*iface, PositiveSizeOffset) = library->size;
    // The stubs point into the slots, which therefore never move.
    iface->slots.reserve((library->size - FirstSlot) / 4);
    for (uint32_t offset = FirstSlot; offset + 4 <= library->size; offset += 4) {
        iface->slots.push_back(Slot{nullptr, iface, offset, CallAt(library, offset)});
        WordAt(*iface, offset) = MakeStub(&iface->slots.back());
    }
    Interfaces()[static_cast<uint32_t>(reinterpret_cast<uintptr_t>(iface->words))] = iface;
    return iface;
}

PlatformInterface *FindInterface(uint32_t address) {
    auto it = Interfaces().find(address);
    return it == Interfaces().end() ? nullptr : it->second;
}

} // namespace host::loader
