// (to be written)
#include "host/libraries.h"

#include <interfaces/graphics.h>

namespace host {

struct Interface *GraphicsMainInterface() {
    static GraphicsIFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
