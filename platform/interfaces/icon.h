/* The main interface of icon.library; the editor requires the library but calls nothing of it. */
#ifndef INTERFACES_ICON_H
#define INTERFACES_ICON_H

#include <exec/libraries.h>

struct IconIFace {
    struct InterfaceData Data;
};

#endif
