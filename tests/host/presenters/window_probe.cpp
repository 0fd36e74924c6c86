// A small program on the toolkit for the presenter tests: opens a window into slot 0, paints a
// blue square, and reports every event WaitEvent returns until the close gadget is used.
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <cstdio>

int main(void) {
    if (!OpenLibrarySet()) {
        CloseLibrarySet();
        return 20;
    }
    ClearWindows();
    if (!OpenWindowInSlot(0, 40, 30, 200, 120,
                          WFLG_CLOSEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_ACTIVATE)) {
        printf("no window\n");
        CloseLibrarySet();
        return 1;
    }
    struct RastPort *rp = WindowTable.windows[0]->RPort;
    IGraphics->SetAPen(rp, 3);
    IGraphics->RectFill(rp, 20, 30, 39, 49);
    ULONG eventClass;
    while ((eventClass = WaitEvent()) != IDCMP_CLOSEWINDOW) {
        printf("event %lu code %lu\n", (unsigned long)eventClass, (unsigned long)LastEvent.code);
    }
    printf("closed\n");
    CloseWindowSlot(0);
    CloseLibrarySet();
    return 0;
}
