/* The editor window's sixteen gadgets: where each stands, what it shows, and the three that
   stay disabled. RunEditor calls BuildEditorGadgets right after the window has opened. */
#include "editor/editor.h"

#include "settings/settings.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"

#include <intuition/gadgetclass.h>

enum GadgetKind { CycleKind, DelayKind, IntegerKind, ButtonKind, StringKind };

/* An edge or a width is an offset from one of three places of the inner width W. */
enum EdgeBase { FromZero, FromMiddle, FromWidth };

struct EditorGadget {
    UWORD id; /* 0 ends the table */
    GadgetKind kind;
    const char *label;
    EdgeBase leftBase;
    int32_t left;
    int32_t row; /* the top edge is row (H * row) / 14 */
    EdgeBase widthBase;
    int32_t width;
    int32_t *value;            /* the setting a cycle, delay or integer gadget shows */
    const char *const *labels; /* a cycle gadget's labels */
};

/* A delay gadget shows its value through DelayLabels, the string gadget Settings.logoPath. */
/* clang-format off */
static const EditorGadget EditorGadgetTable[] = {
    /* ID             kind         label          left from, by    row  width from, by    shows, labels */
    {BarSizeGadget,   CycleKind,   "Bar size",    FromMiddle, -90,  1,  FromZero, 90,     &Settings.barSize,     BarSizeLabels},
    {TimeGadget,      CycleKind,   "Time",        FromMiddle, -90,  2,  FromZero, 90,     &Settings.time,        OffOnLabels},
    {MemoryGadget,    CycleKind,   "Memory",      FromMiddle, -90,  3,  FromZero, 90,     &Settings.memory,      MemoryLabels},
    {ScreensGadget,   CycleKind,   "Screens",     FromMiddle, -90,  4,  FromZero, 55,     &Settings.showScreens, OffOnLabels},
    {StackField,      IntegerKind, "Stack",       FromMiddle, -90,  5,  FromZero, 90,     &Settings.stack,       NULL},
    {OpenDelayGadget, DelayKind,   "Open delay",  FromWidth,  -65,  1,  FromZero, 55,     &Settings.openDelay,   NULL},
    {CloseDelayGadget,DelayKind,   "Close delay", FromWidth,  -65,  2,  FromZero, 55,     &Settings.closeDelay,  NULL},
    {ShowIconsGadget, CycleKind,   "Show icons",  FromWidth,  -65,  3,  FromZero, 55,     &Settings.showIcons,   OffOnLabels},
    {ShowQuitGadget,  CycleKind,   "Show Quit",   FromWidth,  -65,  4,  FromZero, 55,     &Settings.showQuit,    OffOnLabels},
    {ShowGadget,      CycleKind,   "Show",        FromMiddle, -30,  6,  FromMiddle, 20,   &Settings.onlyIcons,   OnlyIconsLabels},
    {CloseMenuGadget, CycleKind,   "Close menu",  FromMiddle, -30,  7,  FromMiddle, 20,   &Settings.autoClose,   AutoCloseLabels},
    {LogoButton,      ButtonKind,  "Logo",        FromWidth,  -90,  9,  FromZero, 80,     NULL,                  NULL},
    {LogoField,       StringKind,  "",            FromZero,    10,  9,  FromWidth, -100,  NULL,                  NULL},
    {SaveButton,      ButtonKind,  "Save",        FromZero,    10, 12,  FromZero, 90,     NULL,                  NULL},
    {UseButton,       ButtonKind,  "Use",         FromMiddle, -45, 12,  FromZero, 90,     NULL,                  NULL},
    {CancelButton,    ButtonKind,  "Cancell",     FromWidth, -100, 12,  FromZero, 90,     NULL,                  NULL},
    {0,               ButtonKind,  NULL,          FromZero,     0,  0,  FromZero, 0,      NULL,                  NULL},
};
/* clang-format on */
static_assert(sizeof EditorGadgetTable / sizeof EditorGadgetTable[0] == 17,
              "sixteen gadgets and the end mark");

/* Gadgets whose settings the editor shows but does not let the user change. */
static const UWORD DisabledGadgetIds[] = {OpenDelayGadget, CloseDelayGadget, ShowGadget, 0};

static const int32_t GadgetHeight = 20;

int32_t DelayIndex(int32_t delay) {
    int32_t index = delay / 5;
    if (index < 0) {
        return 0;
    }
    return index > DelayLabelSlots - 2 ? DelayLabelSlots - 2 : index;
}

static int32_t PlaceEdge(EdgeBase base, int32_t offset, int32_t middle, int32_t width) {
    switch (base) {
    case FromMiddle:
        return middle + offset;
    case FromWidth:
        return width + offset;
    case FromZero:
        break;
    }
    return offset;
}

void BuildEditorGadgets(struct Window *window) {
    int32_t width = (WORD)window->GZZWidth;
    int32_t height = (WORD)window->GZZHeight;
    int32_t middle = (WORD)(width / 2);
    for (const EditorGadget *g = EditorGadgetTable; g->id != 0; g++) {
        int32_t left = PlaceEdge(g->leftBase, g->left, middle, width);
        /* The product comes first, so the rows spread the whole height without drift. */
        int32_t top = (height * g->row) / 14;
        int32_t w = PlaceEdge(g->widthBase, g->width, middle, width);
        switch (g->kind) {
        case CycleKind:
            AddCycleGadget(EditorGadgetList, g->id, left, top, w, GadgetHeight, g->label, g->labels,
                           *g->value);
            break;
        case DelayKind:
            AddCycleGadget(EditorGadgetList, g->id, left, top, w, GadgetHeight, g->label,
                           DelayLabels, DelayIndex(*g->value));
            break;
        case IntegerKind:
            AddIntegerGadget(EditorGadgetList, g->id, left, top, w, GadgetHeight, g->label,
                             *g->value);
            break;
        case ButtonKind:
            AddButtonGadget(EditorGadgetList, g->id, left, top, w, GadgetHeight, g->label);
            break;
        case StringKind:
            AddStringGadget(EditorGadgetList, g->id, left, top, w, GadgetHeight, g->label,
                            LogoFieldChars, Settings.logoPath);
            break;
        }
    }
    /* The list is not attached yet: no window is given, and the gadgets show up disabled when
       it is attached and drawn. */
    for (const UWORD *id = DisabledGadgetIds; *id != 0; id++) {
        struct Gadget *gadget = FindGadget(EditorGadgetList, *id);
        if (gadget != NULL) {
            IGadTools->GT_SetGadgetAttrs(gadget, NULL, NULL, GA_Disabled, 1, TAG_DONE);
        }
    }
}
