#ifndef PROTO_DOS_H
#define PROTO_DOS_H

#include <interfaces/dos.h>

/* Provided by the start-up code before the program's entry point runs. */
extern struct Library *DOSBase;
extern struct DOSIFace *IDOS;

#endif
