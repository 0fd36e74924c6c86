/* The system libraries the program needs, opened together with their main interfaces. */
#ifndef TOOLKIT_LIBRARY_SET_H
#define TOOLKIT_LIBRARY_SET_H

#include <proto/Picasso96API.h>
#include <proto/asl.h>
#include <proto/commodities.h>
#include <proto/datatypes.h>
#include <proto/dos.h>
#include <proto/exec.h>
#include <proto/gadtools.h>
#include <proto/graphics.h>
#include <proto/icon.h>
#include <proto/intuition.h>

#include <cstdint>

extern struct Library *IntuitionBase;
extern struct Library *P96Base;
extern struct Library *GfxBase;
extern struct Library *DataTypesBase;
extern struct Library *DosBase;
extern struct Library *AslBase;
extern struct Library *GadToolsBase;
extern struct Library *IconBase;
extern struct Library *CxBase;

/* The set's own dos.library interface; the start-up code's IDOS is another one. */
extern struct DOSIFace *IDos;

/* One library of the set: where its base and its main interface are kept, the name and the
   lowest version it is opened with (0: any), and its line of the failure dump (NULL: none). */
struct LibrarySetEntry {
    struct Library **base;
    struct Interface **interface;
    CONST_STRPTR name;
    ULONG minimumVersion;
    CONST_STRPTR dumpLine;
};

enum { LibrarySetSize = 9 };

/* The nine libraries in set order, ended by an entry whose base is NULL. */
extern const struct LibrarySetEntry LibrarySetTable[LibrarySetSize + 1];

/* 1 once a library failed to open; switches on the close trace. */
extern int32_t LibraryMissing;

int32_t OpenLibrarySet(void);
void CloseLibrarySet(void);

void OpenLibraries(void);
int32_t ObtainInterfaces(void);
void ReleaseInterfaces(void);
void CloseLibraries(void);

#endif
