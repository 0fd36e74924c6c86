/* The main interface of gadtools.library, its calls in the platform's order. */
#ifndef INTERFACES_GADTOOLS_H
#define INTERFACES_GADTOOLS_H

#include <exec/interfaces.h>
#include <libraries/gadtools.h>

struct GadToolsIFace {
    struct InterfaceData Data;

    /* The new gadget, linked after previous; NULL when previous is NULL or creation fails. */
    struct Gadget *(*CreateGadgetA)(ULONG kind, struct Gadget *previous,
                                    const struct NewGadget *newGadget, const struct TagItem *tags);
    void (*FreeGadgets)(struct Gadget *gadgets);
    /* Changes a gadget; window may be NULL while the gadget is not attached. */
    void (*GT_SetGadgetAttrsA)(struct Gadget *gadget, struct Window *window,
                               struct Requester *requester, const struct TagItem *tags);
    struct IntuiMessage *(*GT_GetIMsg)(struct MsgPort *port);
    void (*GT_ReplyIMsg)(struct IntuiMessage *message);
    void (*GT_RefreshWindow)(struct Window *window, struct Requester *requester);
    void (*GT_BeginRefresh)(struct Window *window);
    void (*GT_EndRefresh)(struct Window *window, BOOL complete);
    /* Stores the context gadget, the start of every chain, at *glistPtr and returns it. */
    struct Gadget *(*CreateContext)(struct Gadget **glistPtr);
    APTR (*GetVisualInfoA)(struct Screen *screen, const struct TagItem *tags);
    void (*FreeVisualInfo)(APTR visualInfo);
    /* Each tag's ti_Data points to storage of the attribute's type: a LONG for numbers and flags
       (GTIN_Number, GTCY_Active, GA_Disabled, ...), a STRPTR for texts (GTST_String). Returns how
       many attributes were read. */
    /* clang-format would take these wrapped members for calls. */
    /* clang-format off */
    LONG (*GT_GetGadgetAttrsA)(struct Gadget *gadget, struct Window *window,
                               struct Requester *requester, const struct TagItem *tags);
    /* clang-format on */

    /* The variadic members, as templates over MakeTags (host only). */
    template <typename... Args>
    struct Gadget *CreateGadget(ULONG kind, struct Gadget *previous,
                                const struct NewGadget *newGadget, Args... tags) {
        return CreateGadgetA(kind, previous, newGadget, MakeTags(tags...).get());
    }
    template <typename... Args>
    APTR GetVisualInfo(struct Screen *screen, Args... tags) {
        return GetVisualInfoA(screen, MakeTags(tags...).get());
    }
    template <typename... Args>
    void GT_SetGadgetAttrs(struct Gadget *gadget, struct Window *window,
                           struct Requester *requester, Args... tags) {
        GT_SetGadgetAttrsA(gadget, window, requester, MakeTags(tags...).get());
    }
    template <typename... Args>
    LONG GT_GetGadgetAttrs(struct Gadget *gadget, struct Window *window,
                           struct Requester *requester, Args... tags) {
        return GT_GetGadgetAttrsA(gadget, window, requester, MakeTags(tags...).get());
    }
};

#endif
