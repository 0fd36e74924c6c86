/* The main interface of dos.library. */
#ifndef INTERFACES_DOS_H
#define INTERFACES_DOS_H

#include <dos/dos.h>
#include <exec/interfaces.h>

struct DOSIFace {
    struct InterfaceData Data;

    BPTR (*Lock)(CONST_STRPTR name, LONG accessMode);
    void (*UnLock)(BPTR lock);
    void (*Delay)(ULONG ticks); /* 1/50 s each */
    /* The format attribute is the host's (host only). */
    LONG (*Printf)(CONST_STRPTR format, ...) __attribute__((format(printf, 1, 2)));
};

#endif
