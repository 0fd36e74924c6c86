#ifndef PROTO_ICON_H
#define PROTO_ICON_H

#include <interfaces/icon.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct IconIFace *IIcon;

#endif
