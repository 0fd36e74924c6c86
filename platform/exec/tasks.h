/* Tasks and their signals. */
#ifndef EXEC_TASKS_H
#define EXEC_TASKS_H

#include <exec/nodes.h>

struct Task {
    struct Node tc_Node;
    ULONG tc_SigAlloc; /* signal bits allocated */
    ULONG tc_SigWait;  /* signals the task is waiting for */
    ULONG tc_SigRecvd; /* signals received and not yet taken */
};

#endif
