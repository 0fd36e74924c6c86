// A small program for the end-to-end tests of the host's file requester: it opens the library
// set and asks for a file or a drawer, or draws into a window of its own, as a user of the
// toolkit would. The tests run it headless under a script.
//
//   asl_test_program file [initial drawer]    prints "[chosen path]", or "(none)"
//   asl_test_program drawer [initial drawer]  the same for a drawer
//   asl_test_program draw                     draws, then waits for the window to be closed
#include "toolkit/drawing.h"
#include "toolkit/library_set.h"
#include "toolkit/requesters.h"
#include "toolkit/windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A line, a filled rectangle and a line whose pen and coordinates are cut to 8 and 16 bits.
static void DrawAndWaitForClose(void) {
    struct Window *window = IIntuition->OpenWindowTags(
        NULL, WA_Left, 10, WA_Top, 10, WA_Width, 200, WA_Height, 120, WA_Title, "Drawing", WA_Flags,
        WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE, WA_IDCMP,
        IDCMP_CLOSEWINDOW, TAG_DONE);
    if (window == NULL) {
        puts("no window");
        return;
    }
    WindowTable.windows[0] = window;
    WindowTable.current = 0;
    DrawLine(10, 10, 60, 10, 2);
    FillRectangle(20, 20, 39, 29, 3);
    DrawLine(65536 + 10, 40, 65536 + 60, 40, 256 + 1);
    SetPens(2, 0);
    MoveTo(10, 50);
    puts("drawn");
    fflush(stdout);

    for (int closed = 0; !closed;) {
        IExec->Wait(1UL << window->UserPort->mp_SigBit);
        while (struct IntuiMessage *message = IGadTools->GT_GetIMsg(window->UserPort)) {
            closed = closed || message->Class == IDCMP_CLOSEWINDOW;
            IGadTools->GT_ReplyIMsg(message);
        }
    }
    WindowTable.windows[0] = NULL;
    IIntuition->CloseWindow(window);
}

int main(int argc, char **argv) {
    if (argc < 2) {
        return 20;
    }
    if (!OpenLibrarySet()) {
        CloseLibrarySet();
        return 20;
    }
    const char *initialDrawer = argc > 2 ? argv[2] : NULL;
    if (strcmp(argv[1], "draw") == 0) {
        DrawAndWaitForClose();
    } else {
        char *path = strcmp(argv[1], "drawer") == 0 ? AskDrawerPath("Pick a drawer", initialDrawer)
                                                    : AskFilePath("Pick a file", initialDrawer);
        if (path != NULL) {
            printf("[%s]\n", path);
        } else {
            puts("(none)");
        }
        free(path);
    }
    CloseLibrarySet();
    return 0;
}
