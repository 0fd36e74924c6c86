/* Interfaces: the tables of functions through which a library is called. */
#ifndef EXEC_INTERFACES_H
#define EXEC_INTERFACES_H

#include <exec/libraries.h>
#include <utility/tagitem.h>

/* The part every interface begins with. Unlike the other structures it is not packed on the
   platform's CPU: LibBase follows the 14 bytes of Link at offset 16. */
struct InterfaceData {
    struct Node Link;
    struct Library *LibBase;
    ULONG RefCount;
    ULONG Version;
    ULONG Flags;
    ULONG CheckSum;
    ULONG PositiveSize; /* bytes of the interface from its start to its last function */
    ULONG NegativeSize; /* bytes of data before it */
    APTR IExecPrivate;
    APTR EnvironmentVector; /* the small-data base of the library's code */
    ULONG Reserved3;
    ULONG Reserved4;
    CONST_STRPTR Name; /* "main" for a library's main interface (host only) */
};

struct Interface {
    struct InterfaceData Data;
};

#endif
