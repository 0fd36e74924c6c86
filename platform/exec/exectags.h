/* Object types of exec's system objects. */
#ifndef EXEC_EXECTAGS_H
#define EXEC_EXECTAGS_H

#include <utility/tagitem.h>

enum enAllocSysObjectTypes {
    ASOT_PORT = 6, /* a message port */
};

#endif
