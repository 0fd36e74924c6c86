/* asl.library: the standard file requester. */
#ifndef LIBRARIES_ASL_H
#define LIBRARIES_ASL_H

#include <utility/tagitem.h>

#define ASL_FileRequest 0

struct WBArg;

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

struct FileRequester {
    UBYTE fr_Reserved0[4];
    STRPTR fr_File;   /* the chosen file's name, without its drawer */
    STRPTR fr_Drawer; /* the drawer it is in, "" for the current directory */
    UBYTE fr_Reserved1[10];
    WORD fr_LeftEdge;
    WORD fr_TopEdge;
    WORD fr_Width;
    WORD fr_Height;
    UBYTE fr_Reserved2[2];
    LONG fr_NumArgs;
    struct WBArg *fr_ArgList;
    APTR fr_UserData;
    UBYTE fr_Reserved3[8];
    STRPTR fr_Pattern;
};

#ifdef __PPC__
#pragma pack()
#endif

#define ASL_Dummy (TAG_USER + 0x80000)
#define ASLFR_TitleText (ASL_Dummy + 1)
#define ASLFR_InitialFile (ASL_Dummy + 8)
#define ASLFR_InitialDrawer (ASL_Dummy + 9)
#define ASLFR_DrawersOnly (ASL_Dummy + 47)

#endif
