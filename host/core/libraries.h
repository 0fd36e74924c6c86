// The libraries this host provides, one row each (host/core/libraries.def), looked up by exec's
// OpenLibrary and walked by the start-up code's report at exit.
#pragma once

#include <exec/interfaces.h>

#include <string>
#include <vector>

namespace host {

// What a program still holds of one library, one text per kind of resource.
using Held = std::vector<std::string>;

struct HostLibrary {
    const char *name;
    UWORD version; // default version; AMIGA_HOST_LIBRARIES may change it
    UWORD revision;
    struct Interface *(*mainInterface)(); // the library's "main" interface, version 1
    Held (*held)();                       // nullptr: nothing of it outlives a program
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

// What a program holds of each library at exit, defined in the start-up code.
Held HeldOfExec();
Held HeldOfDos();
Held HeldOfIntuition();
Held HeldOfGadTools();
Held HeldOfAsl();
Held HeldOfIcon();

} // namespace host
