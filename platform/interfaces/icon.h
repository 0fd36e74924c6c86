/* The main interface of icon.library: the icons of files and drawers. */
#ifndef INTERFACES_ICON_H
#define INTERFACES_ICON_H

#include <exec/interfaces.h>
#include <workbench/workbench.h>

struct IconIFace {
    struct InterfaceData Data;

    /* Reads the icon of name, the file name + ".info"; NULL when there is none or it is no icon,
       and IoErr() says why. NULL for name gives an empty disk object. */
    struct DiskObject *(*GetDiskObject)(CONST_STRPTR name);
    /* Frees a disk object GetDiskObject gave, with everything in it; NULL is ignored. */
    void (*FreeDiskObject)(struct DiskObject *diskobj);
    /* The value of the tool type "typeName=value" in a do_ToolTypes array, the name matched
       without regard to letter case; "" for a bare "typeName"; NULL when there is none. */
    STRPTR (*FindToolType)(STRPTR *toolTypeArray, CONST_STRPTR typeName);
};

#endif
