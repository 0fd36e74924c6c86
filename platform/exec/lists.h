/* Doubly linked lists with head and tail sentinels folded into the header. */
#ifndef EXEC_LISTS_H
#define EXEC_LISTS_H

#include <exec/nodes.h>

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

/* An empty list has lh_Head pointing at lh_Tail and lh_TailPred pointing at the list itself;
   lh_Tail is always NULL, which ends a walk along ln_Succ. */
struct List {
    struct Node *lh_Head;
    struct Node *lh_Tail;
    struct Node *lh_TailPred;
    UBYTE lh_Type;
    UBYTE l_pad;
};

struct MinList {
    struct MinNode *mlh_Head;
    struct MinNode *mlh_Tail;
    struct MinNode *mlh_TailPred;
};

#ifdef __PPC__
#pragma pack()
#endif

#define IsListEmpty(list) ((list)->lh_TailPred == (struct Node *)(list))

#endif
