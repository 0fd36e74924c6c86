// A program that starts up the way the editor does: it opens the library set, and ends with
// status 20 when that fails, closing the set on both ways out.
#include "toolkit/library_set.h"

int main() {
    if (!OpenLibrarySet()) {
        CloseLibrarySet();
        return 20;
    }
    CloseLibrarySet();
    return 0;
}
