/* dos.library: locks and time. */
#ifndef DOS_DOS_H
#define DOS_DOS_H

#include <exec/types.h>

/* A lock or file handle; ZERO for none. The platform's is 32 bits; the host's holds an address,
   so it is as wide as one (host only). */
typedef long BPTR;
#define ZERO ((BPTR)0)

#define SHARED_LOCK -2
#define ACCESS_READ SHARED_LOCK
#define EXCLUSIVE_LOCK -1
#define ACCESS_WRITE EXCLUSIVE_LOCK

#define TICKS_PER_SECOND 50

/* The signal of Ctrl-C in a task's signals. */
#define SIGBREAKB_CTRL_C 12
#define SIGBREAKF_CTRL_C (1UL << SIGBREAKB_CTRL_C)

#endif
