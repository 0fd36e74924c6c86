/* Libraries and their interfaces. */
#ifndef EXEC_LIBRARIES_H
#define EXEC_LIBRARIES_H

#include <exec/nodes.h>

struct Library {
    struct Node lib_Node;
    UBYTE lib_Flags;
    UBYTE lib_pad;
    UWORD lib_NegSize;
    UWORD lib_PosSize;
    UWORD lib_Version;
    UWORD lib_Revision;
    APTR lib_IdString;
    ULONG lib_Sum;
    UWORD lib_OpenCnt;
};

/* The part every interface begins with. */
struct InterfaceData {
    struct Library *LibBase;
    CONST_STRPTR Name; /* "main" for a library's main interface */
    ULONG Version;
    ULONG RefCount;
};

struct Interface {
    struct InterfaceData Data;
};

#endif
