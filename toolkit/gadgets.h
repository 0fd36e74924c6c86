/* Numbered gadget lists and one builder per gadget kind. */
#ifndef TOOLKIT_GADGETS_H
#define TOOLKIT_GADGETS_H

#include <exec/lists.h>
#include <libraries/gadtools.h>

#include <cstdint>

#define GADGET_LISTS 1000

struct GadgetLists {
    struct Gadget *head[GADGET_LISTS]; /* the context gadget; NULL while not started */
    struct Gadget *last[GADGET_LISTS]; /* newest gadget; NULL when not started or broken */
};

typedef struct NewGadget NewGadgetSpec;

extern GadgetLists GadgetListTable;

/* The locked default public screen; the builders take their visual information from it. */
extern struct Screen *LockedScreen;

void ClearGadgetLists(void);
void StartGadgetList(int32_t list);
struct Gadget *FindGadget(int32_t list, int32_t id);
void AttachGadgetList(int32_t list, int32_t slot);
void FreeGadgetList(int32_t list);
void FillNewGadget(NewGadgetSpec *description, int32_t id, int32_t left, int32_t top, int32_t width,
                   int32_t height);
/* Adds a node named text at the tail of an initialised list, for a list view's labels. */
void AddLabelNode(struct List *list, const char *text);

void AddButtonGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                     int32_t height, const char *label);
void AddCycleGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                    int32_t height, const char *label, const char *const *labels, int32_t active);
void AddIntegerGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                      int32_t height, const char *label, int32_t number);
void AddStringGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                     int32_t height, const char *label, int32_t maxChars, const char *text);
void AddTextGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                   int32_t height, const char *label);
void AddCheckboxGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                       int32_t height, const char *label);
void AddScrollerGadget(int32_t list, int32_t id, int32_t left, int32_t top, int32_t width,
                       int32_t height, const char *label, int32_t freedom, int32_t visible,
                       int32_t total, int32_t first);
void AddFixedButton(int32_t list, int32_t left, int32_t top, int32_t id);

struct Gadget *MakeSliderGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                int32_t width, int32_t height, int32_t min, int32_t max,
                                int32_t level);
struct Gadget *MakeNumberGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                int32_t width, int32_t height, const char *label);
/* The MX gadget's choices, a NULL-terminated array of texts, are given when it is made: the
   platform takes GTMX_Labels at creation only and ignores it in GT_SetGadgetAttrs. The labels
   stay the caller's and must live as long as the gadget. */
struct Gadget *MakeMxGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                            int32_t width, int32_t height, const char *const *labels);
struct Gadget *MakeStringGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                int32_t width, int32_t height, const char *label);
struct Gadget *MakeListviewGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                  int32_t width, int32_t height, const char *label,
                                  struct List *labels);
struct Gadget *MakePaletteGadget(int32_t id, struct Gadget *previous, int32_t left, int32_t top,
                                 int32_t width, int32_t height, const char *label);

/* Gives back the visual information the builders obtained and the nodes AddLabelNode made. Call
   it once every gadget built with them is freed and before LockedScreen is unlocked; the lists
   that held the nodes are not to be walked afterwards. */
void ReleaseGadgetResources(void);

#endif
