// (to be written)
#include "host/libraries.h"

#include <interfaces/intuition.h>

namespace host {

struct Interface *IntuitionMainInterface() {
    static IntuitionIFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
