/* Message ports and messages. */
#ifndef EXEC_PORTS_H
#define EXEC_PORTS_H

#include <exec/lists.h>

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

struct MsgPort {
    struct Node mp_Node;
    UBYTE mp_Flags;
    UBYTE mp_SigBit; /* signal bit number raised when a message arrives */
    APTR mp_SigTask; /* the task to signal */
    struct List mp_MsgList;
};

struct Message {
    struct Node mn_Node;
    struct MsgPort *mn_ReplyPort;
    UWORD mn_Length;
};

#ifdef __PPC__
#pragma pack()
#endif

enum { PA_SIGNAL = 0, PA_SOFTINT = 1, PA_IGNORE = 2 };

#endif
