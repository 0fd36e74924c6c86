/* The main interface of picasso96api.library; the editor requires the library but calls nothing of it. */
#ifndef INTERFACES_PICASSO96API_H
#define INTERFACES_PICASSO96API_H

#include <exec/libraries.h>

struct P96IFace {
    struct InterfaceData Data;
};

#endif
