/* The main interface of graphics.library, its calls in the platform's order. */
#ifndef INTERFACES_GRAPHICS_H
#define INTERFACES_GRAPHICS_H

#include <exec/interfaces.h>
#include <graphics/rastport.h>

struct GraphicsIFace {
    struct InterfaceData Data;

    void (*Move)(struct RastPort *rp, WORD x, WORD y);
    void (*Draw)(struct RastPort *rp, WORD x, WORD y); /* a line from the drawing position */
    void (*RectFill)(struct RastPort *rp, WORD xMin, WORD yMin, WORD xMax, WORD yMax);
    void (*SetAPen)(struct RastPort *rp, UBYTE pen);
    void (*SetBPen)(struct RastPort *rp, UBYTE pen);
};

#endif
