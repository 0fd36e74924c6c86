#ifndef PROTO_COMMODITIES_H
#define PROTO_COMMODITIES_H

#include <interfaces/commodities.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct CommoditiesIFace *ICommodities;

#endif
