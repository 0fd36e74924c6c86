/* A window with one gadget of every kind the toolkit builds, for the end-to-end test of the
   gadgets and for the picture in the documentation: the list builders fill a gadget list, the
   chain builders carry on from its last gadget, and every event the window receives is printed
   as "CLASS gadget ID code CODE" until the close gadget is used. The test runs it headless under
   scripts of input. */
#include "tests/toolkit/gadget_window_ids.h"
#include "toolkit/gadgets.h"
#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <intuition/gadgetclass.h>

#include <cstdio>

static const int32_t DemoList = 1;
static const int32_t DemoSlot = 0;

/* Left edges of the two columns; the labels stand to the left of the gadgets. */
static const int32_t LeftColumn = 84;
static const int32_t RightColumn = 372;
static const int32_t ColumnWidth = 160;

static const char *const CycleLabels[] = {"One", "Two", "Three", NULL};
static const char *const MxLabels[] = {"Alpha", "Beta", "Gamma", NULL};
static const char *const ListLabels[] = {"Zero", "One", "Two",   "Three", "Four",
                                         "Five", "Six", "Seven", "Eight", "Nine"};
static struct List ListviewLabels;

/* class                  name           IAddress is the gadget */
static const struct {
    ULONG eventClass;
    const char *name;
    int fromGadget;
} EventNames[] = {
    {IDCMP_GADGETDOWN, "GADGETDOWN", 1},   {IDCMP_GADGETUP, "GADGETUP", 1},
    {IDCMP_MOUSEMOVE, "MOUSEMOVE", 1},     {IDCMP_VANILLAKEY, "VANILLAKEY", 0},
    {IDCMP_CLOSEWINDOW, "CLOSEWINDOW", 0}, {0, NULL, 0},
};

/* No WFLG_REPORTMOUSE: the only moves reported are those of a dragged slider or scroller knob,
   and with no IDCMP_MOUSEBUTTONS a click beside every gadget sends nothing at all. */
static struct Window *OpenGadgetWindow(void) {
    return IIntuition->OpenWindowTags(
        NULL, WA_Title, "Gadgets", WA_Left, 36, WA_Top, 60, WA_Width, 568, WA_Height, 224, WA_Flags,
        WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE,
        WA_IDCMP,
        IDCMP_GADGETDOWN | IDCMP_GADGETUP | IDCMP_MOUSEMOVE | IDCMP_VANILLAKEY | IDCMP_CLOSEWINDOW,
        TAG_DONE);
}

static void BuildListGadgets(void) {
    AddCycleGadget(DemoList, CycleId, LeftColumn, 6, ColumnWidth, 14, "Cycle", CycleLabels, 0);
    AddIntegerGadget(DemoList, IntegerId, LeftColumn, 24, ColumnWidth, 14, "Integer", 42);
    AddStringGadget(DemoList, StringId, LeftColumn, 42, ColumnWidth, 14, "String", 12, "Hello");
    AddTextGadget(DemoList, TextId, LeftColumn, 78, ColumnWidth, 14, "Text");
    AddCheckboxGadget(DemoList, CheckboxId, LeftColumn, 114, 26, 11, "Checkbox");
    AddScrollerGadget(DemoList, ScrollerId, LeftColumn, 150, ColumnWidth, 11, "Scroller",
                      LORIENT_HORIZ, 3, 10, 0);
    AddButtonGadget(DemoList, ButtonId, 12, 172, 100, 16, "Button");
    AddFixedButton(DemoList, 124, 172, FixedButtonId);
}

/* The chain goes on from the list's last gadget, and its own last gadget becomes the list's,
   so that the check when the list is attached covers the chain as well. */
static void BuildChainGadgets(void) {
    struct Gadget *gadget = GadgetListTable.last[DemoList];
    gadget = MakeSliderGadget(SliderId, gadget, LeftColumn, 132, ColumnWidth, 11, 0, 10, 5);
    gadget = MakeNumberGadget(NumberId, gadget, LeftColumn, 96, ColumnWidth, 14, "Number");
    gadget = MakeMxGadget(MxId, gadget, RightColumn, 6, 17, 9, MxLabels);
    gadget = MakeStringGadget(GhostedStringId, gadget, LeftColumn, 60, ColumnWidth, 14, "Ghosted");
    if (gadget != NULL) {
        IGadTools->GT_SetGadgetAttrs(gadget, NULL, NULL, GTST_String, "no input", GA_Disabled, TRUE,
                                     TAG_DONE);
    }
    IExec->NewList(&ListviewLabels);
    for (const char *label : ListLabels) {
        AddLabelNode(&ListviewLabels, label);
    }
    gadget = MakeListviewGadget(ListviewId, gadget, RightColumn, 50, ColumnWidth, 60, "List",
                                &ListviewLabels);
    gadget = MakePaletteGadget(PaletteId, gadget, RightColumn, 124, ColumnWidth, 40, "Palette");
    GadgetListTable.last[DemoList] = gadget;
}

static void PrintEvent(ULONG eventClass) {
    int entry = 0;
    while (EventNames[entry].name != NULL && EventNames[entry].eventClass != eventClass) {
        entry++;
    }
    int id = 0;
    if (EventNames[entry].fromGadget && LastEvent.address != NULL) {
        id = ((struct Gadget *)LastEvent.address)->GadgetID;
    }
    if (EventNames[entry].name != NULL) {
        printf("%s gadget %d code %lu\n", EventNames[entry].name, id,
               (unsigned long)LastEvent.code);
    } else {
        printf("class 0x%lx gadget %d code %lu\n", (unsigned long)eventClass, id,
               (unsigned long)LastEvent.code);
    }
    /* The test reads the events while the script goes on. */
    fflush(stdout);
}

int main(void) {
    if (!OpenLibrarySet()) {
        CloseLibrarySet();
        return 20;
    }
    ClearWindows();
    ClearGadgetLists();
    LockedScreen = IIntuition->LockPubScreen(NULL);
    struct Window *window = LockedScreen != NULL ? OpenGadgetWindow() : NULL;
    if (window == NULL) {
        puts("no window");
        if (LockedScreen != NULL) {
            IIntuition->UnlockPubScreen(NULL, LockedScreen);
        }
        CloseLibrarySet();
        return 1;
    }
    WindowTable.windows[DemoSlot] = window;
    BuildListGadgets();
    BuildChainGadgets();
    int status = 0;
    if (GadgetListTable.last[DemoList] != NULL) {
        AttachGadgetList(DemoList, DemoSlot);
        ULONG eventClass;
        do {
            eventClass = WaitEvent();
            if (eventClass != 0) {
                PrintEvent(eventClass);
            }
        } while (eventClass != IDCMP_CLOSEWINDOW);
    } else {
        puts("gadgets missing");
        status = 1;
    }
    CloseWindowSlot(DemoSlot);
    FreeGadgetList(DemoList);
    ReleaseGadgetResources();
    IIntuition->UnlockPubScreen(NULL, LockedScreen);
    LockedScreen = NULL;
    CloseLibrarySet();
    return status;
}
