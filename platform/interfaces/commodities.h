/* The main interface of commodities.library: required, though nothing of it is called. */
#ifndef INTERFACES_COMMODITIES_H
#define INTERFACES_COMMODITIES_H

#include <exec/interfaces.h>

struct CommoditiesIFace {
    struct InterfaceData Data;
};

#endif
