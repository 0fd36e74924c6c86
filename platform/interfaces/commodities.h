/* The main interface of commodities.library; the editor requires the library but calls nothing of it. */
#ifndef INTERFACES_COMMODITIES_H
#define INTERFACES_COMMODITIES_H

#include <exec/libraries.h>

struct CommoditiesIFace {
    struct InterfaceData Data;
};

#endif
