/* The main interface of datatypes.library: required, though nothing of it is called. */
#ifndef INTERFACES_DATATYPES_H
#define INTERFACES_DATATYPES_H

#include <exec/interfaces.h>

struct DataTypesIFace {
    struct InterfaceData Data;
};

#endif
