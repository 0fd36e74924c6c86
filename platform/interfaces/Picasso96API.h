/* The main interface of Picasso96API.library: required, though nothing of it is called. */
#ifndef INTERFACES_PICASSO96API_H
#define INTERFACES_PICASSO96API_H

#include <exec/interfaces.h>

struct P96IFace {
    struct InterfaceData Data;
};

#endif
