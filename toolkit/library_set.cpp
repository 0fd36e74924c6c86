/* The nine system libraries the program runs on, each with its base and its "main" interface.
   The editor opens the set first thing at start-up and closes it on every way out; every later
   call into the platform goes through the interface variables defined here. */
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

/* The set in its order, which is the order of opening and of every loop below; the walks end at
   the entry whose base is NULL. The failure dump prints a library's base whole, as the
   lower-case hexadecimal of its address, 0 for a library that is missing; datatypes.library has
   no line in it. */
/* clang-format off */
const struct LibrarySetEntry LibrarySetTable[] = {
    /* base           interface                           name                    version  dump line */
    {&IntuitionBase, (struct Interface **)&IIntuition,   "intuition.library",    50, "IntuitionBase\t%lx\n"},
    {&P96Base,       (struct Interface **)&IP96,         "Picasso96API.library",  0, "P96Base\t%lx\n"},
    {&GfxBase,       (struct Interface **)&IGraphics,    "graphics.library",     48, "GfxBase\t%lx\n"},
    {&DataTypesBase, (struct Interface **)&IDataTypes,   "datatypes.library",    39, NULL},
    {&DosBase,       (struct Interface **)&IDos,         "dos.library",          51, "DosBase\t%lx\n"},
    {&AslBase,       (struct Interface **)&IAsl,         "asl.library",          51, "AslBase\t%lx\n"},
    {&GadToolsBase,  (struct Interface **)&IGadTools,    "gadtools.library",     50, "Gadtools\t%lx\n"},
    {&IconBase,      (struct Interface **)&IIcon,        "icon.library",         51, "IconBase\t%lx\n"},
    {&CxBase,        (struct Interface **)&ICommodities, "commodities.library",  50, "commodities.library\t%lx\n"},
    {NULL,           NULL,                               NULL,                    0, NULL},
};
/* clang-format on */
static_assert(sizeof LibrarySetTable / sizeof LibrarySetTable[0] == LibrarySetSize + 1,
              "nine libraries and the end mark");

int32_t LibraryMissing = 0;

static void PrintLibraryDump(void) {
    for (const struct LibrarySetEntry *entry = LibrarySetTable; entry->base != NULL; entry++) {
        if (entry->dumpLine != NULL) {
            printf(entry->dumpLine, (unsigned long)(uintptr_t)*entry->base);
        }
    }
}

/* All nine are tried even after a failure, so the dump shows every library's state. */
void OpenLibraries(void) {
    const struct LibrarySetEntry *entry;
    for (entry = LibrarySetTable; entry->base != NULL; entry++) {
        *entry->base = IExec->OpenLibrary(entry->name, entry->minimumVersion);
    }
    for (entry = LibrarySetTable; entry->base != NULL; entry++) {
        if (*entry->base == NULL) {
            LibraryMissing = 1;
            break;
        }
    }
    /* This opening's own result: the flag may stand from an earlier one. */
    if (entry->base != NULL) {
        PrintLibraryDump();
    }
}

/* A missing library is reported and skipped; a library without its interface ends the walk. */
int32_t ObtainInterfaces(void) {
    int32_t result = 1;
    for (const struct LibrarySetEntry *entry = LibrarySetTable; entry->base != NULL; entry++) {
        if (*entry->base == NULL) {
            printf("lib not loaded... error...\n");
            result = 0;
            continue;
        }
        *entry->interface = IExec->GetInterface(*entry->base, "main", 1, NULL);
        if (*entry->interface == NULL) {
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

/* The trace goes through the start-up code's IDOS: the set's own IDos is released in this loop.
   Its Printf has no %i and reads a number as 16 bits unless "l" says 32, so the index goes as a
   LONG to %ld. */
void ReleaseInterfaces(void) {
    for (int i = 0; LibrarySetTable[i].base != NULL; i++) {
        if (LibraryMissing && IDOS != NULL) {
            IDOS->Printf("Close interface %ld\n", (LONG)i);
        }
        if (*LibrarySetTable[i].interface != NULL) {
            IExec->DropInterface(*LibrarySetTable[i].interface);
        }
        *LibrarySetTable[i].interface = NULL;
    }
}

void CloseLibraries(void) {
    for (const struct LibrarySetEntry *entry = LibrarySetTable; entry->base != NULL; entry++) {
        if (*entry->base != NULL) {
            IExec->CloseLibrary(*entry->base);
        }
        *entry->base = NULL;
    }
}

/* Every interface is released before any library is closed. */
void CloseLibrarySet(void) {
    ReleaseInterfaces();
    CloseLibraries();
}
