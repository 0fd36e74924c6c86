/* The settings editor: its start-up and main loop, the gadgets of its window and what each
   gadget does. main() runs RunEditor; the parts below are shared between startup.cpp,
   layout.cpp and events.cpp and reached by the editor's tests. */
#ifndef EDITOR_EDITOR_H
#define EDITOR_EDITOR_H

#include "settings/settings.h"

#include <intuition/intuition.h>

#include <cstdint>

/* Gadget list and window slot the editor owns from start-up to shutdown. */
enum { EditorGadgetList = 1, EditorWindowSlot = 0 };

/* Gadget IDs of the editor window; the event dispatch relies on them. */
enum {
    TimeGadget = 1,
    BarSizeGadget = 2,
    OpenDelayGadget = 4,
    CloseDelayGadget = 5,
    ShowIconsGadget = 6,
    ShowGadget = 7,
    CloseMenuGadget = 8,
    LogoButton = 9,
    LogoField = 10,
    StackField = 11,
    MemoryGadget = 12,
    ShowQuitGadget = 13,
    ScreensGadget = 14,
    SaveButton = 201,
    UseButton = 202,
    CancelButton = 203,
};

/* Characters the logo text field holds: every path the "Logo=" line carries, so that editing
   the field never cuts the path it shows. */
enum { LogoFieldChars = LogoPathMax };

/* Labels of the two delay gadgets: "off", "5", ..., "50" and the end mark. Each label is a heap
   copy; the cycle gadgets refer to them for as long as they exist. */
enum { DelayLabelSlots = 12 };
extern char **DelayLabels;

/* Started from the Workbench, the editor's messages go to a console window. The C library's
   start-up code reads this pointer to the window's description; no header of the platform
   declares it. */
extern "C" char *__stdiowin;

/* The whole run: start-up, the main loop and shutdown; the program's return code. */
int RunEditor(void);

/* 1 when every label and the array could be allocated; on 0 nothing is left allocated. */
int32_t BuildDelayLabels(void);
void FreeDelayLabels(void);

/* The label index a delay gadget shows for a stored delay: delay / 5, kept within the
   eleven labels. */
int32_t DelayIndex(int32_t delay);

/* Builds the sixteen gadgets into the editor's gadget list, placed by the window's inner size
   and filled from Settings, and disables the three that stay off. */
void BuildEditorGadgets(struct Window *window);

/* Remembers what the two text fields show, so that only what the user changed in them is taken
   into Settings. Called once the fields are filled. */
void NoteFieldContents(struct Window *window);

/* Acts on the gadget-up event in LastEvent; 1 when the editor is to end. */
int32_t HandleGadgetUp(void);

#endif
