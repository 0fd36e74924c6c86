/* The main interface of intuition.library, its calls in the platform's order. */
#ifndef INTERFACES_INTUITION_H
#define INTERFACES_INTUITION_H

#include <exec/interfaces.h>
#include <intuition/intuition.h>

struct IntuitionIFace {
    struct InterfaceData Data;

    void (*CloseWindow)(struct Window *window);
    BOOL (*ModifyIDCMP)(struct Window *window, ULONG flags);
    /* clang-format would take these wrapped members for calls. */
    /* clang-format off */
    void (*RefreshGList)(struct Gadget *gadgets, struct Window *window,
                         struct Requester *requester, WORD numGad);
    UWORD (*AddGList)(struct Window *window, struct Gadget *gadget, UWORD position, WORD numGad,
                      struct Requester *requester);
    /* clang-format on */
    struct Screen *(*LockPubScreen)(CONST_STRPTR name); /* NULL: the default public screen */
    void (*UnlockPubScreen)(CONST_STRPTR name, struct Screen *screen);
    /* clang-format off */
    /* Shows the requester and waits for a button: the rightmost answers 0, the others 1, 2, ...
       from the left. */
    LONG (*EasyRequestArgs)(struct Window *window, const struct EasyStruct *easyStruct,
                            ULONG *idcmpPtr, const APTR args);
    /* clang-format on */
    struct Window *(*OpenWindowTagList)(const struct NewWindow *newWindow,
                                        const struct TagItem *tags);

    /* The variadic members, as templates over MakeTags (host only). */
    template <typename... Args>
    struct Window *OpenWindowTags(const struct NewWindow *newWindow, Args... tags) {
        return OpenWindowTagList(newWindow, MakeTags(tags...).get());
    }
};

#endif
