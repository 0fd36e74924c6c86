// The libraries this host provides and the empty main interfaces of those that the program
// requires without calling anything of them. exec's OpenLibrary looks names up here.
#include "host/core/libraries.h"

#include <interfaces/Picasso96API.h>
#include <interfaces/commodities.h>
#include <interfaces/datatypes.h>

namespace host {
namespace {

// The main interface of a library whose calls the program never makes: nothing filled in.
template <typename IFace>
struct Interface *EmptyMainInterface() {
    static IFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace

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
    {"Picasso96API.library",    2, EmptyMainInterface<P96IFace>},
    {"datatypes.library",      53, EmptyMainInterface<DataTypesIFace>},
    {"icon.library",           53, IconMainInterface},
    {"commodities.library",    53, EmptyMainInterface<CommoditiesIFace>},
    {nullptr,                   0, nullptr},
};
// clang-format on

} // namespace host
