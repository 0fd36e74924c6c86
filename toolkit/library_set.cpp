// The nine system libraries the program runs on, each with its base and its "main" interface.
// The editor opens the set first thing at start-up and closes it on every way out; every later
// call into the platform goes through the interface variables defined here.
#include "toolkit/library_set.h"

#include <cstdint>
#include <cstdio>

struct Library *IntuitionBase = NULL;
struct Library *P96Base = NULL;
struct Library *GfxBase = NULL;
struct Library *DataTypesBase = NULL;
struct Library *DosBase = NULL;
struct Library *AslBase = NULL;
struct Library *GadToolsBase = NULL;
struct Library *IconBase = NULL;
struct Library *CxBase = NULL;

struct IntuitionIFace *IIntuition = NULL;
struct P96IFace *IP96 = NULL;
struct GraphicsIFace *IGraphics = NULL;
struct DataTypesIFace *IDataTypes = NULL;
struct DOSIFace *IDos = NULL;
struct AslIFace *IAsl = NULL;
struct GadToolsIFace *IGadTools = NULL;
struct IconIFace *IIcon = NULL;
struct CommoditiesIFace *ICommodities = NULL;

/* The set's order is the order of opening and of every loop below; the two tables are parallel
   and each ends with a NULL entry. */
/* clang-format off */
/* base variable      index, library */
struct Library **const LibraryBaseTable[10] = {
    &IntuitionBase,   /* 0 intuition.library */
    &P96Base,         /* 1 Picasso96API.library */
    &GfxBase,         /* 2 graphics.library */
    &DataTypesBase,   /* 3 datatypes.library */
    &DosBase,         /* 4 dos.library */
    &AslBase,         /* 5 asl.library */
    &GadToolsBase,    /* 6 gadtools.library */
    &IconBase,        /* 7 icon.library */
    &CxBase,          /* 8 commodities.library */
    NULL,
};

/* interface variable, same index */
struct Interface **const LibraryInterfaceTable[10] = {
    (struct Interface **)&IIntuition,
    (struct Interface **)&IP96,
    (struct Interface **)&IGraphics,
    (struct Interface **)&IDataTypes,
    (struct Interface **)&IDos,
    (struct Interface **)&IAsl,
    (struct Interface **)&IGadTools,
    (struct Interface **)&IIcon,
    (struct Interface **)&ICommodities,
    NULL,
};
/* clang-format on */

/* The failure dump: one line per library, datatypes.library has none. The base is printed
   whole, as the lower-case hexadecimal of its address, 0 for a library that is missing. */
struct LibraryDumpLine {
    struct Library **base;
    const char *format;
};

/* clang-format off */
/* base            line */
static const struct LibraryDumpLine LibraryDumpTable[] = {
    {&IntuitionBase, "IntuitionBase\t%lx\n"},
    {&P96Base,       "P96Base\t%lx\n"},
    {&GfxBase,       "GfxBase\t%lx\n"},
    {&DosBase,       "DosBase\t%lx\n"},
    {&AslBase,       "AslBase\t%lx\n"},
    {&GadToolsBase,  "Gadtools\t%lx\n"},
    {&IconBase,      "IconBase\t%lx\n"},
    {&CxBase,        "commodities.library\t%lx\n"},
    {NULL,           NULL},
};
/* clang-format on */

int32_t LibraryMissing = 0;

static void PrintLibraryDump(void) {
    for (const struct LibraryDumpLine *line = LibraryDumpTable; line->base != NULL; line++) {
        printf(line->format, (unsigned long)(uintptr_t)*line->base);
    }
}

/* All nine are tried even after a failure, so the dump shows every library's state. */
void OpenLibraries(void) {
    IntuitionBase = IExec->OpenLibrary("intuition.library", 50);
    P96Base = IExec->OpenLibrary("Picasso96API.library", 0);
    GfxBase = IExec->OpenLibrary("graphics.library", 48);
    DataTypesBase = IExec->OpenLibrary("datatypes.library", 39);
    DosBase = IExec->OpenLibrary("dos.library", 51);
    AslBase = IExec->OpenLibrary("asl.library", 51);
    GadToolsBase = IExec->OpenLibrary("gadtools.library", 50);
    IconBase = IExec->OpenLibrary("icon.library", 51);
    CxBase = IExec->OpenLibrary("commodities.library", 50);

    int32_t found = 0;
    for (int i = 0; LibraryBaseTable[i] != NULL; i++) {
        if (*LibraryBaseTable[i] == NULL) {
            LibraryMissing = 1;
            found = 1;
            break;
        }
    }
    /* This opening's own result: the flag may stand from an earlier one. */
    if (found) {
        PrintLibraryDump();
    }
}

/* A missing library is reported and skipped; a library without its interface ends the walk. */
int32_t ObtainInterfaces(void) {
    int32_t result = 1;
    for (int i = 0; LibraryBaseTable[i] != NULL; i++) {
        if (*LibraryBaseTable[i] == NULL) {
            printf("lib not loaded... error...\n");
            result = 0;
            continue;
        }
        *LibraryInterfaceTable[i] = IExec->GetInterface(*LibraryBaseTable[i], "main", 1, NULL);
        if (*LibraryInterfaceTable[i] == NULL) {
            result = 0;
            break;
        }
    }
    return result;
}

int32_t OpenLibrarySet(void) {
    OpenLibraries();
    return ObtainInterfaces();
}

/* The trace goes through the start-up code's IDOS: the set's own IDos is released in this loop. */
void ReleaseInterfaces(void) {
    for (int i = 0; LibraryInterfaceTable[i] != NULL; i++) {
        if (LibraryMissing && IDOS != NULL) {
            IDOS->Printf("Close interface %i\n", i);
        }
        if (*LibraryInterfaceTable[i] != NULL) {
            IExec->DropInterface(*LibraryInterfaceTable[i]);
        }
        *LibraryInterfaceTable[i] = NULL;
    }
}

void CloseLibraries(void) {
    for (int i = 0; LibraryBaseTable[i] != NULL; i++) {
        if (*LibraryBaseTable[i] != NULL) {
            IExec->CloseLibrary(*LibraryBaseTable[i]);
        }
        *LibraryBaseTable[i] = NULL;
    }
}

/* Every interface is released before any library is closed. */
void CloseLibrarySet(void) {
    ReleaseInterfaces();
    CloseLibraries();
}
