#ifndef PROTO_PICASSO96API_H
#define PROTO_PICASSO96API_H

#include <interfaces/Picasso96API.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct P96IFace *IP96;

#endif
