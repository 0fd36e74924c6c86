/* graphics.library: the drawing context of a window or screen. */
#ifndef GRAPHICS_RASTPORT_H
#define GRAPHICS_RASTPORT_H

#include <exec/types.h>

struct Layer;  /* the clipping region a RastPort draws into */
struct BitMap; /* the pixels behind it */

struct RastPort {
    struct Layer *Layer;
    struct BitMap *BitMap;
    BYTE FgPen; /* pen of lines and fills */
    BYTE BgPen;
    BYTE DrawMode;
    WORD cp_x; /* the drawing position */
    WORD cp_y;
};

#endif
