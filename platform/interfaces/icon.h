/* The main interface of icon.library: required, though nothing of it is called. */
#ifndef INTERFACES_ICON_H
#define INTERFACES_ICON_H

#include <exec/interfaces.h>

struct IconIFace {
    struct InterfaceData Data;
};

#endif
