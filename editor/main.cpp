/* Entry point of the settings editor; the platform's start-up code has IExec and IDOS ready
   before it runs. */
#include "editor/editor.h"

#include <dos/startup.h>

/* Started from the Workbench, the editor's messages go to a console window that opens only when
   there is something to show, and waits to be closed. */
extern "C" const char __stdiowin[] = "CON://///AUTO/CLOSE/WAIT";

int main(void) {
    return RunEditor();
}
