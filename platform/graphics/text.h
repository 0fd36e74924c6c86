/* graphics.library: fonts. */
#ifndef GRAPHICS_TEXT_H
#define GRAPHICS_TEXT_H

#include <exec/types.h>

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

/* A font by its name and height. */
struct TextAttr {
    CONST_STRPTR ta_Name;
    UWORD ta_YSize;
    UBYTE ta_Style;
    UBYTE ta_Flags;
};

#ifdef __PPC__
#pragma pack()
#endif

#endif
