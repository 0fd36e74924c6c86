/* The main interface of datatypes.library; the editor requires the library but calls nothing of it. */
#ifndef INTERFACES_DATATYPES_H
#define INTERFACES_DATATYPES_H

#include <exec/libraries.h>

struct DataTypesIFace {
    struct InterfaceData Data;
};

#endif
