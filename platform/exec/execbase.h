/* exec.library's base: what a program finds in it at start-up. */
#ifndef EXEC_EXECBASE_H
#define EXEC_EXECBASE_H

#include <exec/interfaces.h>
#include <exec/libraries.h>
#include <exec/tasks.h>

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

/* Only the members a program may read are named; the system's own are held as bytes. */
struct ExecBase {
    struct Library LibNode;
    UBYTE ExecPrivate1[242];
    struct Task *ThisTask; /* the running task */
    UBYTE ExecPrivate2[352];
    struct Interface *MainInterface; /* exec's main interface, IExec */
    UBYTE ExecPrivate3[42];
};

#ifdef __PPC__
#pragma pack()
#endif

#endif
