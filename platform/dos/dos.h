/* dos.library: locks and time. */
#ifndef DOS_DOS_H
#define DOS_DOS_H

#include <exec/types.h>

#include <cstdint>

typedef intptr_t BPTR; /* a lock or file handle; 0 (ZERO) for none */
#define ZERO ((BPTR)0)

#define SHARED_LOCK -2
#define ACCESS_READ SHARED_LOCK
#define EXCLUSIVE_LOCK -1
#define ACCESS_WRITE EXCLUSIVE_LOCK

#define TICKS_PER_SECOND 50

#endif
