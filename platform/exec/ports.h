/* Message ports and messages. */
#ifndef EXEC_PORTS_H
#define EXEC_PORTS_H

#include <exec/lists.h>

struct MsgPort {
    struct Node mp_Node;
    UBYTE mp_Flags;
    UBYTE mp_SigBit; /* signal bit number raised when a message arrives */
    APTR mp_SigTask; /* the task to signal */
    struct List mp_MsgList;
};

enum { PA_SIGNAL = 0, PA_SOFTINT = 1, PA_IGNORE = 2 };

struct Message {
    struct Node mn_Node;
    struct MsgPort *mn_ReplyPort;
    UWORD mn_Length;
};

#endif
