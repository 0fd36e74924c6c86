/* dos.library: processes, the tasks that DOS runs programs in. */
#ifndef DOS_DOSEXTENS_H
#define DOS_DOSEXTENS_H

#include <dos/dos.h>
#include <exec/ports.h>
#include <exec/tasks.h>

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

/* What FindTask(NULL) gives a program started from the shell or Workbench. */
struct Process {
    struct Task pr_Task;
    struct MsgPort pr_MsgPort; /* where Workbench sends its start-up message */
    UWORD pr_Size;
    BPTR pr_SegArray;
    ULONG pr_StackSize;
    LONG pr_gv;
    ULONG pr_CliNum;
    BPTR pr_sb;
    LONG pr_Result2; /* what IoErr answers */
    BPTR pr_CurrentDir;
    BPTR pr_CIS; /* the input and output streams */
    BPTR pr_COS;
    struct MsgPort *pr_ConsolePort;
    struct MsgPort *pr_FileSystemPort;
    BPTR pr_CLI; /* ZERO for a program started from Workbench */
    APTR pr_ra;
    APTR (*pr_PktWait)(void);
    APTR pr_WindowPtr;
    BPTR pr_ProgramDir;
    ULONG pr_Flags;
    void (*pr_ExitCode)(void);
    LONG pr_ExitData;
    STRPTR pr_Arguments;
    struct MinList pr_LocalVars;
    ULONG pr_ShellPrivate;
    BPTR pr_CES; /* the error stream; ZERO: the output stream */
    APTR pr_PrData;
    BPTR pr_CurrentSeg;
    ULONG pr_EmulPrivate;
    ULONG pr_68kPrivate;
    ULONG pr_ParentID;
    ULONG pr_ProcessID;
    ULONG pr_Reserved4;
    APTR pr_OGLContextData;
    APTR pr_Reserved5;
    APTR pr_CLibData; /* the C library's own */
    APTR pr_Reserved6;
    struct MinList pr_RestoreList;
    APTR pr_DeathSigTask;
    ULONG pr_DeathSigBit;
    APTR pr_DeathMessage;
    void (*pr_EntryCode)(void);
    LONG pr_EntryData;
    void (*pr_FinalCode)(void);
    LONG pr_FinalData;
    ULONG pr_DLNotifyData;
    ULONG pr_PLNotifyData;
    ULONG pr_UID;
    ULONG pr_GID;
    LONG pr_Reserved3;
    LONG pr_Reserved2;
    LONG pr_Reserved1;
    LONG pr_Reserved0;
};

#ifdef __PPC__
#pragma pack()
#endif

#endif
