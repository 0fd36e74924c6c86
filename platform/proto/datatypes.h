#ifndef PROTO_DATATYPES_H
#define PROTO_DATATYPES_H

#include <interfaces/datatypes.h>

/* Defined by the program, which obtains the interface when it opens the library. */
extern struct DataTypesIFace *IDataTypes;

#endif
