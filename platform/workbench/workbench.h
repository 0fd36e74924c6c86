/* Workbench's icons: the disk object that icon.library reads from a ".info" file, and the drawer
   data of a drawer's or a disk's icon. */
#ifndef WORKBENCH_WORKBENCH_H
#define WORKBENCH_WORKBENCH_H

#include <exec/types.h>
#include <intuition/intuition.h>

/* What an icon stands for: do_Type */
#define WBDISK 1
#define WBDRAWER 2
#define WBTOOL 3
#define WBPROJECT 4
#define WBGARBAGE 5
#define WBDEVICE 6
#define WBKICK 7
#define WBAPPICON 8

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

/* The window a drawer's icon opens, and how it shows the drawer. */
struct DrawerData {
    struct NewWindow dd_NewWindow; /* the window's place and size */
    LONG dd_CurrentX;              /* how far its contents are scrolled */
    LONG dd_CurrentY;
    ULONG dd_Flags;     /* DDFLAGS_ */
    UWORD dd_ViewModes; /* DDVM_ */
};

/* dd_ViewModes */
#define DDVM_BYDEFAULT 0
#define DDVM_BYICON 1
#define DDVM_BYNAME 2
#define DDVM_BYDATE 3
#define DDVM_BYSIZE 4
#define DDVM_BYTYPE 5

/* dd_Flags: what the drawer's window shows */
#define DDFLAGS_SHOWDEFAULT 0x00000000
#define DDFLAGS_SHOWICONS 0x00000001
#define DDFLAGS_SHOWALL 0x00000002

/* An icon: the image, as a gadget's, and what the Workbench does with it. */
struct DiskObject {
    UWORD do_Magic;          /* WB_DISKMAGIC */
    UWORD do_Version;        /* WB_DISKVERSION */
    struct Gadget do_Gadget; /* its size and images; UserData holds the icon's revision */
    UBYTE do_Type;           /* WBTOOL, WBDRAWER, ... */
    STRPTR do_DefaultTool;   /* the program that opens a project */
    STRPTR *do_ToolTypes;    /* "NAME=value" texts, ended by NULL */
    LONG do_CurrentX;        /* its place in its drawer, or NO_ICON_POSITION */
    LONG do_CurrentY;
    struct DrawerData *do_DrawerData; /* a drawer's or a disk's only */
    STRPTR do_ToolWindow;
    LONG do_StackSize; /* the stack a tool is started with, in bytes */
};

#ifdef __PPC__
#pragma pack()
#endif

#define WB_DISKMAGIC 0xe310
#define WB_DISKVERSION 1
/* The revision of the icon in do_Gadget.UserData's low byte: from 1 on, the drawer data in its
   file ends with dd_Flags and dd_ViewModes. */
#define WB_DISKREVISION 1
#define WB_DISKREVISIONMASK 0xff

/* do_CurrentX and do_CurrentY of an icon that the Workbench places itself */
#define NO_ICON_POSITION ((LONG)0x80000000)

/* do_Gadget.Flags highlighting of icons: as GFLG_GADGHCOMP, but the colour 0 around the image is
   left as it is. */
#define GFLG_GADGBACKFILL 0x0001

#endif
