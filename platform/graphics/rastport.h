/* graphics.library: the drawing context of a window or screen. */
#ifndef GRAPHICS_RASTPORT_H
#define GRAPHICS_RASTPORT_H

#include <exec/types.h>

struct Layer;  /* the clipping region a RastPort draws into */
struct BitMap; /* the pixels behind it */
struct TmpRas;
struct AreaInfo;
struct GelsInfo;
struct TextFont;

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

struct RastPort {
    struct Layer *Layer;
    struct BitMap *BitMap;
    UWORD *AreaPtrn;
    struct TmpRas *TmpRas;
    struct AreaInfo *AreaInfo;
    struct GelsInfo *GelsInfo;
    UBYTE Mask;
    BYTE FgPen; /* pen of lines and fills */
    BYTE BgPen;
    BYTE AOlPen;
    BYTE DrawMode;
    BYTE AreaPtSz;
    BYTE linpatcnt;
    BYTE dummy;
    UWORD Flags;
    UWORD LinePtrn;
    WORD cp_x; /* the drawing position */
    WORD cp_y;
    UBYTE minterms[8];
    WORD PenWidth;
    WORD PenHeight;
    struct TextFont *Font;
    UBYTE AlgoStyle;
    UBYTE TxFlags;
    UWORD TxHeight;
    UWORD TxWidth;
    UWORD TxBaseline;
    WORD TxSpacing;
    APTR *RP_User;
    ULONG LongFlags;
    APTR ExtensionData;
    UBYTE RenderDomain[8]; /* the system's own, a rectangle */
    ULONG FGColor;
    ULONG BGColor;
    ULONG OColor;
    UWORD wordreserved;
};

#ifdef __PPC__
#pragma pack()
#endif

#endif
