#ifndef PROTO_ASL_H
#define PROTO_ASL_H

#include <interfaces/asl.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct AslIFace *IAsl;

#endif
