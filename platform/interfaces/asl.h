/* The main interface of asl.library, its calls in the platform's order. */
#ifndef INTERFACES_ASL_H
#define INTERFACES_ASL_H

#include <exec/interfaces.h>
#include <libraries/asl.h>

struct AslIFace {
    struct InterfaceData Data;

    APTR (*AllocAslRequest)(ULONG requesterType, const struct TagItem *tags);
    void (*FreeAslRequest)(APTR requester);
    /* Shows the requester and returns when the user has answered: TRUE for a choice. */
    BOOL (*AslRequest)(APTR requester, const struct TagItem *tags);

    /* The variadic members, as templates over MakeTags (host only). */
    template <typename... Args>
    APTR AllocAslRequestTags(ULONG requesterType, Args... tags) {
        return AllocAslRequest(requesterType, MakeTags(tags...).get());
    }
    template <typename... Args>
    BOOL AslRequestTags(APTR requester, Args... tags) {
        return AslRequest(requester, MakeTags(tags...).get());
    }
};

#endif
