/* Entry point of the settings editor; the platform's start-up code has IExec and IDOS ready
   before it runs. */
#include "editor/editor.h"

int main(void) {
    return RunEditor();
}
