/* Interfaces: the tables of functions through which a library is called. */
#ifndef EXEC_INTERFACES_H
#define EXEC_INTERFACES_H

#include <exec/libraries.h>
#include <utility/tagitem.h>

/* The part every interface begins with. */
struct InterfaceData {
    struct Library *LibBase;
    ULONG RefCount;
    ULONG Version;
    CONST_STRPTR Name; /* "main" for a library's main interface (host only) */
};

struct Interface {
    struct InterfaceData Data;
};

#endif
