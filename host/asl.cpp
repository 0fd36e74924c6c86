// (to be written)
#include "host/libraries.h"

#include <interfaces/asl.h>

namespace host {

struct Interface *AslMainInterface() {
    static AslIFace iface{};
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
