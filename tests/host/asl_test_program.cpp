// A small program for the end-to-end tests of the host's file requester: it opens the library
// set and asks for a file or a drawer, or draws into a window of its own, as a user of the
// toolkit would. The tests run it headless under a script.
//
//   asl_test_program file [initial drawer]    prints "[chosen path]", or "(none)"
//   asl_test_program drawer [initial drawer]  the same for a drawer
//   asl_test_program behind [initial drawer]  the file requester over a window of its own, then
//                                             how many close messages that window kept
//   asl_test_program plain [initial drawer]   asks asl.library itself, with no title, and prints
//                                             "[fr_Drawer|fr_File]", or "(none)"
//   asl_test_program draw                     draws, then waits for the window to be closed
#include "toolkit/drawing.h"
#include "toolkit/library_set.h"
#include "toolkit/requesters.h"
#include "toolkit/windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static struct Window *OpenToolkitWindow(const char *title) {
    return IIntuition->OpenWindowTags(
        NULL, WA_Left, 10, WA_Top, 10, WA_Width, 200, WA_Height, 120, WA_Title, title, WA_Flags,
        WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE, WA_IDCMP,
        IDCMP_CLOSEWINDOW, TAG_DONE);
}

/* Takes what waits in the window's port; the number of close messages among it. */
static int TakeCloseMessages(struct Window *window) {
    int closes = 0;
    while (struct IntuiMessage *message = IGadTools->GT_GetIMsg(window->UserPort)) {
        closes += message->Class == IDCMP_CLOSEWINDOW;
        IGadTools->GT_ReplyIMsg(message);
    }
    return closes;
}

static void PrintPath(char *path) {
    if (path != NULL) {
        printf("[%s]\n", path);
    } else {
        puts("(none)");
    }
    free(path);
}

/* A line, a filled rectangle and a line whose pen and coordinates are cut to 8 and 16 bits. */
static void DrawAndWaitForClose(void) {
    struct Window *window = OpenToolkitWindow("Drawing");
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
    while (TakeCloseMessages(window) == 0) {
        IExec->Wait(1UL << window->UserPort->mp_SigBit);
    }
    WindowTable.windows[0] = NULL;
    IIntuition->CloseWindow(window);
}

/* The requester over a window of the program's own, whose messages must still be there after. */
static void AskOverWindow(const char *initialDrawer) {
    struct Window *window = OpenToolkitWindow("Behind");
    if (window == NULL) {
        puts("no window");
        return;
    }
    PrintPath(AskFilePath("Pick a file", initialDrawer));
    printf("waiting close messages: %d\n", TakeCloseMessages(window));
    IIntuition->CloseWindow(window);
}

/* A request made straight through asl.library, with no title of its own. */
static void AskPlainly(const char *initialDrawer) {
    struct FileRequester *request =
        (struct FileRequester *)IAsl->AllocAslRequestTags(ASL_FileRequest, TAG_DONE);
    if (request == NULL) {
        puts("no requester");
        return;
    }
    if (IAsl->AslRequestTags(request, ASLFR_InitialDrawer, initialDrawer, TAG_DONE)) {
        printf("[%s|%s]\n", request->fr_Drawer, request->fr_File);
    } else {
        puts("(none)");
    }
    IAsl->FreeAslRequest(request);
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
    } else if (strcmp(argv[1], "behind") == 0) {
        AskOverWindow(initialDrawer);
    } else if (strcmp(argv[1], "plain") == 0) {
        AskPlainly(initialDrawer);
    } else if (strcmp(argv[1], "drawer") == 0) {
        PrintPath(AskDrawerPath("Pick a drawer", initialDrawer));
    } else {
        PrintPath(AskFilePath("Pick a file", initialDrawer));
    }
    CloseLibrarySet();
    return 0;
}
