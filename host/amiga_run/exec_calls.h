// exec as the program sees it: its base, its main interface, and the opening of libraries and
// their interfaces, which newlib's start-up does on the program's behalf too.
#pragma once

#include <exec/interfaces.h>

#include <cstdint>

namespace host::amiga_run {

// The exec base the program's start-up code is entered with, its main interface where the
// platform keeps it; made once per run, with the bases of the loader's own libraries.
uint32_t MakeExecBase();

struct Library *OpenLibraryForProgram(CONST_STRPTR name, ULONG version);
void CloseLibraryForProgram(struct Library *base);
// The platform interface of an open library, or NULL.
struct Interface *GetInterfaceForProgram(struct Library *base, CONST_STRPTR name, ULONG version,
                                         const struct TagItem *tags);
void DropInterfaceForProgram(struct Interface *iface);

} // namespace host::amiga_run
