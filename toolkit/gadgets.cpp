/* The toolkit's numbered gadget lists and its builders, one per GadTools kind. The editor builds
   its window's gadgets into list 1 with the list builders, finds them by ID, attaches the list
   to its window and frees it at shutdown; the chain builders serve callers that keep their own
   chain. */
#include "toolkit/gadgets.h"

#include "toolkit/library_set.h"
#include "toolkit/windows.h"

#include <intuition/gadgetclass.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

GadgetLists GadgetListTable;
struct Screen *LockedScreen;

/* What the builders obtained and ReleaseGadgetResources gives back: one record per visual
   information or label node, newest first. */
struct HeldResource {
    struct HeldResource *next;
    APTR visualInfo;
    struct Node *labelNode;
};

static struct HeldResource *HeldResources;

/* Remembers a visual information or a label node; when even the record cannot be had, the item
   stays in use and is only not given back at the end. */
static void HoldResource(APTR visualInfo, struct Node *labelNode) {
    struct HeldResource *held = (struct HeldResource *)malloc(sizeof(struct HeldResource));
    if (held == NULL) {
        return;
    }
    held->next = HeldResources;
    held->visualInfo = visualInfo;
    held->labelNode = labelNode;
    HeldResources = held;
}

void ClearGadgetLists(void) {
    for (int32_t list = 0; list < GADGET_LISTS; list++) {
        GadgetListTable.head[list] = NULL;
        GadgetListTable.last[list] = NULL;
    }
}

void StartGadgetList(int32_t list) {
    if (GadgetListTable.head[list] == NULL) {
        GadgetListTable.last[list] = IGadTools->CreateContext(&GadgetListTable.head[list]);
    }
}

/* The walk goes past the list's last gadget: once attached, the window's own gadgets follow. */
struct Gadget *FindGadget(int32_t list, int32_t id) {
    for (struct Gadget *gadget = GadgetListTable.head[list]; id != 0 && gadget != NULL;
         gadget = gadget->NextGadget) {
        if ((int32_t)gadget->GadgetID == id) {
            return gadget;
        }
    }
    return NULL;
}

/* A NULL last gadget means the list was never started or a creation in it failed. */
void AttachGadgetList(int32_t list, int32_t slot) {
    if (GadgetListTable.last[list] == NULL) {
        printf("\nsome thing wrong some where\nhappy hounting\n");
        return;
    }
    struct Window *window = WindowTable.windows[slot];
    IIntuition->AddGList(window, GadgetListTable.head[list], 0, -1, NULL);
    IIntuition->RefreshGList(GadgetListTable.head[list], window, NULL, -1);
}

void FreeGadgetList(int32_t list) {
    if (GadgetListTable.head[list] != NULL) {
        IGadTools->FreeGadgets(GadgetListTable.head[list]);
        GadgetListTable.head[list] = NULL;
        GadgetListTable.last[list] = NULL;
    }
}

void FillNewGadget(NewGadgetSpec *description, int32_t id, int32_t left, int32_t top, int32_t width,
                   int32_t height) {
    memset(description, 0, sizeof(NewGadgetSpec));
    description->ng_LeftEdge = (WORD)left;
    description->ng_TopEdge = (WORD)top;
    description->ng_Width = (WORD)width;
    description->ng_Height = (WORD)height;
    description->ng_GadgetID = (UWORD)id;
    description->ng_VisualInfo = IGadTools->GetVisualInfo(LockedScreen, TAG_DONE);
    if (description->ng_VisualInfo != NULL) {
        HoldResource(description->ng_VisualInfo, NULL);
    }
    description->ng_TextAttr = NULL;
    description->ng_Flags = 0;
}

void AddLabelNode(struct List *list, const char *text) {
    struct Node *node = (struct Node *)malloc(sizeof(struct Node));
    if (node == NULL) {
        return;
    }
    memset(node, 0, sizeof(struct Node));
    IExec->AddTail(list, node);
    node->ln_Name = (char *)text;
    HoldResource(NULL, node);
}

void AddButtonGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                     int32_t height, const char *label) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = 0;
    StartGadgetList(list);
    GadgetListTable.last[list] =
        IGadTools->CreateGadget(BUTTON_KIND, GadgetListTable.last[list], &description, TAG_DONE);
}

void AddCycleGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                    int32_t height, const char *label, const char *const *labels, int32_t active) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = NG_HIGHLABEL;
    StartGadgetList(list);
    GadgetListTable.last[list] =
        IGadTools->CreateGadget(CYCLE_KIND, GadgetListTable.last[list], &description, GTCY_Labels,
                                labels, GTCY_Active, active, TAG_DONE);
}

void AddIntegerGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                      int32_t height, const char *label, int32_t number) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = 0;
    StartGadgetList(list);
    GadgetListTable.last[list] =
        IGadTools->CreateGadget(INTEGER_KIND, GadgetListTable.last[list], &description, GTIN_Number,
                                number, GTIN_MaxChars, 10, TAG_DONE);
}

void AddStringGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                     int32_t height, const char *label, int32_t maxChars, const char *text) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = 0;
    StartGadgetList(list);
    GadgetListTable.last[list] =
        IGadTools->CreateGadget(STRING_KIND, GadgetListTable.last[list], &description,
                                GTST_MaxChars, maxChars, GTST_String, text, TAG_DONE);
}

void AddTextGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                   int32_t height, const char *label) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = PLACETEXT_IN | NG_HIGHLABEL;
    StartGadgetList(list);
    GadgetListTable.last[list] =
        IGadTools->CreateGadget(TEXT_KIND, GadgetListTable.last[list], &description, TAG_DONE);
}

void AddCheckboxGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                       int32_t height, const char *label) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = 0;
    StartGadgetList(list);
    GadgetListTable.last[list] = IGadTools->CreateGadget(CHECKBOX_KIND, GadgetListTable.last[list],
                                                         &description, GTCB_Scaled, TRUE, TAG_DONE);
}

void AddScrollerGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                       int32_t height, const char *label, int32_t freedom, int32_t visible,
                       int32_t total, int32_t first) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = 0;
    StartGadgetList(list);
    GadgetListTable.last[list] = IGadTools->CreateGadget(
        SCROLLER_KIND, GadgetListTable.last[list], &description, GTSC_Top, first, GTSC_Total, total,
        GTSC_Visible, visible, GTSC_Arrows, 13, GA_Immediate, TRUE, GA_RelVerify, TRUE, PGA_Freedom,
        freedom, TAG_DONE);
}

void AddFixedButton(int32_t list, int32_t left, int32_t top, int32_t id) {
    AddButtonGadget(list, id, left, top, 70, 30, "OK");
}

struct Gadget *MakeSliderGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                int32_t width, int32_t height, int32_t min, int32_t max,
                                int32_t level) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_Flags = 0;
    return IGadTools->CreateGadget(SLIDER_KIND, previous, &description, GTSL_Min, min, GTSL_Max,
                                   max, GTSL_Level, level, GTSL_LevelFormat, "%2ld",
                                   GTSL_LevelPlace, PLACETEXT_LEFT, GTSL_MaxLevelLen, 2,
                                   GA_Immediate, TRUE, GA_RelVerify, TRUE, TAG_DONE);
}

struct Gadget *MakeNumberGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                int32_t width, int32_t height, const char *label) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = 0;
    return IGadTools->CreateGadget(NUMBER_KIND, previous, &description, GTNM_Number, 314159,
                                   TAG_DONE);
}

struct Gadget *MakeMxGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                            int32_t width, int32_t height, const char *const *labels) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_Flags = 0;
    return IGadTools->CreateGadget(MX_KIND, previous, &description, GTMX_Labels, labels,
                                   GTMX_Active, 0, GTMX_Spacing, 4, TAG_DONE);
}

struct Gadget *MakeStringGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                int32_t width, int32_t height, const char *label) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = 0;
    return IGadTools->CreateGadget(STRING_KIND, previous, &description, GTST_MaxChars, 50,
                                   TAG_DONE);
}

struct Gadget *MakeListviewGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                  int32_t width, int32_t height, const char *label,
                                  struct List *labels) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = PLACETEXT_LEFT | NG_HIGHLABEL;
    return IGadTools->CreateGadget(LISTVIEW_KIND, previous, &description, GTLV_Labels, labels,
                                   GTLV_Top, 1, LAYOUTA_Spacing, 1, GTLV_Selected, 3,
                                   GTLV_ScrollWidth, 18, TAG_DONE);
}

struct Gadget *MakePaletteGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                 int32_t width, int32_t height, const char *label) {
    NewGadgetSpec description;
    FillNewGadget(&description, id, left, top, width, height);
    description.ng_GadgetText = (STRPTR)label;
    description.ng_Flags = NG_HIGHLABEL;
    return IGadTools->CreateGadget(PALETTE_KIND, previous, &description, GTPA_Depth, 0, GTPA_Color,
                                   1, GTPA_ColorOffset, 0, GTPA_IndicatorHeight, 15, TAG_DONE);
}

/* The label nodes are not taken out of their lists: those lists may be gone by now. */
void ReleaseGadgetResources(void) {
    while (HeldResources != NULL) {
        struct HeldResource *held = HeldResources;
        HeldResources = held->next;
        if (held->visualInfo != NULL) {
            IGadTools->FreeVisualInfo(held->visualInfo);
        }
        free(held->labelNode);
        free(held);
    }
}
