// The libraries this host provides, one row each, looked up by exec's OpenLibrary.
#pragma once

#include <exec/interfaces.h>

namespace host {

struct HostLibrary {
    const char *name;
    UWORD version;                        // default version; AMIGA_HOST_LIBRARIES may change it
    struct Interface *(*mainInterface)(); // the library's "main" interface, version 1
};

// Ended by a row whose name is nullptr.
extern const HostLibrary HostLibraries[];

// The main interfaces, each defined in the file of its library.
struct Interface *ExecMainInterface();
struct Interface *DosMainInterface();
struct Interface *IntuitionMainInterface();
struct Interface *GraphicsMainInterface();
struct Interface *GadToolsMainInterface();
struct Interface *AslMainInterface();
struct Interface *IconMainInterface();

} // namespace host
