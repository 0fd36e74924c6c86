// Reading a caller's tag list, for every host library that takes one (intuition's windows,
// gadtools' gadgets, asl's requesters).
#pragma once

#include <utility/tagitem.h>

#include <cstdint>

namespace host {

// The next real tag of a list, following TAG_IGNORE, TAG_SKIP and TAG_MORE as the platform does;
// nullptr at the end.
inline const struct TagItem *NextTag(const struct TagItem **cursor) {
    const struct TagItem *tags = *cursor;
    while (tags != nullptr) {
        switch (tags->ti_Tag) {
        case TAG_DONE:
            tags = nullptr;
            break;
        case TAG_IGNORE:
            ++tags;
            break;
        case TAG_MORE:
            tags = reinterpret_cast<const struct TagItem *>(tags->ti_Data);
            break;
        case TAG_SKIP:
            tags += 1 + tags->ti_Data;
            break;
        default:
            *cursor = tags + 1;
            return tags;
        }
    }
    *cursor = nullptr;
    return nullptr;
}

// The first item of the list with the tag, or nullptr when it is not there.
inline const struct TagItem *FindTag(const struct TagItem *tags, Tag tag) {
    while (const struct TagItem *item = NextTag(&tags)) {
        if (item->ti_Tag == tag) {
            return item;
        }
    }
    return nullptr;
}

// The data of the first item with the tag, or fallback when it is not there.
inline uintptr_t TagData(const struct TagItem *tags, Tag tag, uintptr_t fallback) {
    const struct TagItem *item = FindTag(tags, tag);
    return item != nullptr ? item->ti_Data : fallback;
}

inline bool HasTag(const struct TagItem *tags, Tag tag) {
    return FindTag(tags, tag) != nullptr;
}

// A tag's data as the signed 32-bit number it carries.
inline LONG TagNumber(const struct TagItem *tags, Tag tag, LONG fallback) {
    return static_cast<LONG>(TagData(tags, tag, static_cast<uintptr_t>(fallback)));
}

} // namespace host
