/* List nodes. */
#ifndef EXEC_NODES_H
#define EXEC_NODES_H

#include <exec/types.h>

/* On its own CPU the platform packs its structures to two bytes; the structures below must have
   its layout there, since a program built for it reads and writes them in place. */
#ifdef __PPC__
#pragma pack(2)
#endif

struct Node {
    struct Node *ln_Succ;
    struct Node *ln_Pred;
    UBYTE ln_Type;
    BYTE ln_Pri;
    char *ln_Name;
};

struct MinNode {
    struct MinNode *mln_Succ;
    struct MinNode *mln_Pred;
};

#ifdef __PPC__
#pragma pack()
#endif

enum {
    NT_UNKNOWN = 0,
    NT_TASK = 1,
    NT_MESSAGE = 5,
    NT_FREEMSG = 6,
    NT_REPLYMSG = 7,
    NT_LIBRARY = 9,
    NT_MSGPORT = 4,
    NT_PROCESS = 13,
    NT_SIGNALSEM = 15,
};

#endif
