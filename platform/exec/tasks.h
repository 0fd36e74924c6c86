/* Tasks and their signals. */
#ifndef EXEC_TASKS_H
#define EXEC_TASKS_H

#include <exec/lists.h>

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

struct Task {
    struct Node tc_Node;
    UBYTE tc_Flags;
    UBYTE tc_State;
    BYTE tc_IDNestCnt;
    BYTE tc_TDNestCnt;
    ULONG tc_SigAlloc; /* signal bits allocated */
    ULONG tc_SigWait;  /* signals the task is waiting for */
    ULONG tc_SigRecvd; /* signals received and not yet taken */
    ULONG tc_SigExcept;
    APTR tc_ETask;
    APTR tc_ExceptData;
    APTR tc_ExceptCode;
    APTR tc_TrapData;
    APTR tc_TrapCode;
    APTR tc_SPReg; /* the stack: its pointer when switched out, its bounds */
    APTR tc_SPLower;
    APTR tc_SPUpper;
    void (*tc_Switch)(void);
    void (*tc_Launch)(void);
    struct List tc_MemEntry;
    APTR tc_UserData;
};

#ifdef __PPC__
#pragma pack()
#endif

/* The signal of a process's own port, pr_MsgPort: one of the system's. */
enum { SIGB_DOS = 8 };
#define SIGF_DOS (1UL << SIGB_DOS)

#endif
