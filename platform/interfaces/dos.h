/* The main interface of dos.library, its calls in the platform's order. */
#ifndef INTERFACES_DOS_H
#define INTERFACES_DOS_H

#include <dos/dos.h>
#include <exec/interfaces.h>

struct DOSIFace {
    struct InterfaceData Data;

    BPTR (*Lock)(CONST_STRPTR name, LONG accessMode);
    void (*UnLock)(BPTR lock);
    BPTR (*DupLock)(BPTR lock); /* another shared lock on what a shared lock stands for */
    /* Makes the lock the process's current drawer (ZERO: the boot volume's root) and gives the
       one it was; the lock stays the caller's. */
    BPTR (*SetCurrentDir)(BPTR lock);
    void (*Delay)(ULONG ticks); /* 1/50 s each */
    /* Formats as exec's RawDoFmt: a number is 16 bits unless written with "l" ("%ld" with a
       LONG), and there is no "%i". */
    LONG (*Printf)(CONST_STRPTR format, ...);
};

#endif
