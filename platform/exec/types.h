/* Basic types of the system's interfaces. */
#ifndef EXEC_TYPES_H
#define EXEC_TYPES_H

/* LONG and ULONG are 32 bits on the platform and on the host alike. */
typedef unsigned int ULONG;
typedef int LONG;
typedef unsigned short UWORD;
typedef short WORD;
typedef unsigned char UBYTE;
typedef signed char BYTE;
typedef short BOOL;
typedef void *APTR;
typedef const void *CONST_APTR;
typedef char TEXT;
typedef char *STRPTR;
typedef const char *CONST_STRPTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifndef NULL
#define NULL 0L
#endif

#endif
