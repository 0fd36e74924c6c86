// The libraries this host provides and the empty main interfaces of the three that the program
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

const HostLibrary HostLibraries[] = {
#define HOST_LIBRARY(name, version, revision, size, mainInterface, held, calls)                    \
    {name, version, revision, mainInterface, held},
#include "host/core/libraries.def"
    {nullptr, 0, 0, nullptr, nullptr},
};

} // namespace host
