// (to be written)
#include "host/libraries.h"

#include <interfaces/gadtools.h>

namespace host {

struct Interface *GadToolsMainInterface() {
    static GadToolsIFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
