/* asl.library: the standard file requester. */
#ifndef LIBRARIES_ASL_H
#define LIBRARIES_ASL_H

#include <utility/tagitem.h>

#define ASL_FileRequest 0

struct FileRequester {
    STRPTR fr_File;   /* the chosen file's name, without its drawer */
    STRPTR fr_Drawer; /* the drawer it is in, "" for the current directory */
    WORD fr_LeftEdge;
    WORD fr_TopEdge;
    WORD fr_Width;
    WORD fr_Height;
};

#define ASL_TB (TAG_USER + 0x80000)
#define ASLFR_TitleText (ASL_TB + 1)
#define ASLFR_InitialFile (ASL_TB + 8)
#define ASLFR_InitialDrawer (ASL_TB + 9)
#define ASLFR_DrawersOnly (ASL_TB + 47)

#endif
