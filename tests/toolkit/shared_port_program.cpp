/* Two windows served through one message port that the program made itself, the way a program
   with several windows waits on a single signal: each window is opened without input classes,
   given the port and then its classes. The first window is closed with DrainAndCloseWindow while
   one of its messages still waits in the port, then the second, and the port is deleted by the
   program that made it. Every message taken is printed as "CLASS code CODE window N". */
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <cstdio>

static struct Window *OpenSharingWindow(int32_t left, struct MsgPort *port) {
    struct Window *window = IIntuition->OpenWindowTags(
        NULL, WA_Title, "Shared", WA_Left, left, WA_Top, 40, WA_Width, 200, WA_Height, 100,
        WA_Flags, WFLG_DRAGBAR | WFLG_ACTIVATE, WA_IDCMP, 0, TAG_DONE);
    if (window != NULL) {
        window->UserPort = port;
        IIntuition->ModifyIDCMP(window, IDCMP_MOUSEBUTTONS);
    }
    return window;
}

int main() {
    if (!OpenLibrarySet()) {
        CloseLibrarySet();
        return 20;
    }
    ClearWindows();
    int status = 1;
    struct MsgPort *port = IExec->CreateMsgPort();
    if (port != NULL) {
        WindowTable.windows[0] = OpenSharingWindow(20, port);
        WindowTable.windows[1] = OpenSharingWindow(300, port);
        if (WindowTable.windows[0] != NULL && WindowTable.windows[1] != NULL) {
            /* The press comes first; its release stays queued for the drain. */
            ULONG eventClass = WaitEvent();
            printf("%lu code %lu window %d\n", (unsigned long)eventClass,
                   (unsigned long)LastEvent.code,
                   LastEvent.window == WindowTable.windows[0] ? 0 : 1);
            status = 0;
        }
        for (int32_t slot = 0; slot < 2; slot++) {
            if (WindowTable.windows[slot] != NULL) {
                DrainAndCloseWindow(WindowTable.windows[slot]);
                WindowTable.windows[slot] = NULL;
            }
        }
        IExec->DeleteMsgPort(port);
    }
    CloseLibrarySet();
    return status;
}
