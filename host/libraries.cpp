// The libraries this host provides and the empty main interfaces of the four that the program
// requires without calling anything of them. exec's OpenLibrary looks names up here.
#include "host/libraries.h"

#include <interfaces/commodities.h>
#include <interfaces/datatypes.h>
#include <interfaces/icon.h>
#include <interfaces/picasso96api.h>

namespace host {

// Each version is a current one, so that every minimum the program asks for is met;
// AMIGA_HOST_LIBRARIES changes them for a run.
// clang-format off
// name                     version  main interface
const HostLibrary HostLibraries[] = {
    {"exec.library",           54, ExecMainInterface},
    {"dos.library",            54, DosMainInterface},
    {"intuition.library",      54, IntuitionMainInterface},
    {"graphics.library",       54, GraphicsMainInterface},
    {"gadtools.library",       53, GadToolsMainInterface},
    {"asl.library",            53, AslMainInterface},
    {"Picasso96API.library",    2, P96MainInterface},
    {"datatypes.library",      53, DataTypesMainInterface},
    {"icon.library",           53, IconMainInterface},
    {"commodities.library",    53, CommoditiesMainInterface},
    {nullptr,                   0, nullptr},
};
// clang-format on

struct Interface *P96MainInterface() {
    static P96IFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

struct Interface *DataTypesMainInterface() {
    static DataTypesIFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

struct Interface *IconMainInterface() {
    static IconIFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

struct Interface *CommoditiesMainInterface() {
    static CommoditiesIFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
