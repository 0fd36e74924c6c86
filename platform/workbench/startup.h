/* Workbench's start-up message, which a program started from an icon receives. */
#ifndef WORKBENCH_STARTUP_H
#define WORKBENCH_STARTUP_H

#include <dos/dos.h>
#include <exec/ports.h>

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

/* One object the program was started with: a name in a drawer. */
struct WBArg {
    BPTR wa_Lock;
    STRPTR wa_Name;
};

struct WBStartup {
    struct Message sm_Message;
    struct MsgPort *sm_Process; /* the port of the program's process */
    BPTR sm_Segment;
    LONG sm_NumArgs; /* the program's icon first, then the icons it was started with */
    char *sm_ToolWindow;
    struct WBArg *sm_ArgList;
};

#ifdef __PPC__
#pragma pack()
#endif

#endif
