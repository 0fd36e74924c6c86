#ifndef PROTO_GRAPHICS_H
#define PROTO_GRAPHICS_H

#include <interfaces/graphics.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct GraphicsIFace *IGraphics;

#endif
