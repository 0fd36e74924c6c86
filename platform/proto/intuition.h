#ifndef PROTO_INTUITION_H
#define PROTO_INTUITION_H

#include <interfaces/intuition.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct IntuitionIFace *IIntuition;

#endif
