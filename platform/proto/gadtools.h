#ifndef PROTO_GADTOOLS_H
#define PROTO_GADTOOLS_H

#include <interfaces/gadtools.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct GadToolsIFace *IGadTools;

#endif
