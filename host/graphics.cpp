// graphics.library of the host: the RastPort calls of the program, which draw through the
// RastPort's layer with the canvas primitives (host/graphics/canvas.cpp), and its interface.
#include "host/core/libraries.h"
#include "host/graphics/canvas.h"

#include <interfaces/graphics.h>

namespace host {

namespace {

// A RastPort without a layer belongs to nothing that can be seen: it draws nowhere.
const Canvas *CanvasOf(const RastPort *rp) {
    return rp != nullptr && rp->Layer != nullptr ? &rp->Layer->canvas : nullptr;
}

void SetAPen(RastPort *rp, UBYTE pen) {
    rp->FgPen = static_cast<BYTE>(pen); // the platform keeps the pens as BYTE
}

void SetBPen(RastPort *rp, UBYTE pen) {
    rp->BgPen = static_cast<BYTE>(pen);
}

void Move(RastPort *rp, WORD x, WORD y) {
    rp->cp_x = x;
    rp->cp_y = y;
}

void Draw(RastPort *rp, WORD x, WORD y) {
    if (const Canvas *canvas = CanvasOf(rp)) {
        DrawLine(*canvas, rp->cp_x, rp->cp_y, x, y, static_cast<UBYTE>(rp->FgPen));
    }
    rp->cp_x = x;
    rp->cp_y = y;
}

void RectFill(RastPort *rp, WORD xMin, WORD yMin, WORD xMax, WORD yMax) {
    if (const Canvas *canvas = CanvasOf(rp)) {
        FillRect(*canvas, xMin, yMin, xMax, yMax, static_cast<UBYTE>(rp->FgPen));
    }
}

} // namespace

struct Interface *GraphicsMainInterface() {
    static GraphicsIFace iface{
        .Data = {},
#define HOST_CALL(name, offset, function) .name = function,
#include "host/graphics.def"
    };
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
