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

#define SIGBREAKB_CTRL_C 12
#define SIGBREAKF_CTRL_C (1UL << SIGBREAKB_CTRL_C)

#endif
