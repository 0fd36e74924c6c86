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

#define ASL_Dummy (TAG_USER + 0x80000)
#define ASLFR_TitleText (ASL_Dummy + 1)
#define ASLFR_InitialFile (ASL_Dummy + 8)
#define ASLFR_InitialDrawer (ASL_Dummy + 9)
#define ASLFR_DrawersOnly (ASL_Dummy + 47)

#endif
