/* The main interface of dos.library, its calls in the platform's order. */
#ifndef INTERFACES_DOS_H
#define INTERFACES_DOS_H

#include <dos/dos.h>
#include <exec/interfaces.h>

struct DOSIFace {
    struct InterfaceData Data;

    BPTR (*Lock)(CONST_STRPTR name, LONG accessMode);
    void (*UnLock)(BPTR lock);
    void (*Delay)(ULONG ticks); /* 1/50 s each */
    /* Formats as exec's RawDoFmt: a number is 16 bits unless written with "l" ("%ld" with a
       LONG), and there is no "%i". */
    LONG (*Printf)(CONST_STRPTR format, ...);
};

#endif
