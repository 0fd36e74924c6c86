/* Tag lists: (tag, data) pairs ended by TAG_DONE. */
#ifndef UTILITY_TAGITEM_H
#define UTILITY_TAGITEM_H

#include <exec/types.h>

#include <cstdint>
#include <type_traits>

typedef ULONG Tag;

struct TagItem {
    Tag ti_Tag;
    uintptr_t ti_Data; /* a number or a pointer; wide enough for either */
};

#define TAG_DONE 0UL
#define TAG_END 0UL
#define TAG_IGNORE 1UL
#define TAG_MORE 2UL
#define TAG_SKIP 3UL
#define TAG_USER 0x80000000UL

/* The variadic forms of the interfaces (OpenWindowTags, CreateGadget, ...) take their tags as
   arguments: tag, data, tag, data, ..., TAG_DONE. TagArray turns such an argument pack into a
   TagItem array and rejects, at compile time, a pack of the wrong shape or a value that is
   neither a number nor a pointer. */
template <typename T>
constexpr uintptr_t TagValue(T value) {
    if constexpr (std::is_null_pointer_v<T>) {
        return 0;
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<uintptr_t>(value);
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>,
                      "a tag's data is a number or a pointer");
        return static_cast<uintptr_t>(value);
    }
}

template <size_t Count>
struct TagArray {
    static_assert(Count % 2 == 1, "tags come in (tag, data) pairs followed by TAG_DONE");
    TagItem items[(Count + 1) / 2];

    template <typename... Args>
    explicit TagArray(Args... args) : items{} {
        const uintptr_t values[] = {TagValue(args)...};
        for (size_t i = 0; i + 1 < Count; i += 2) {
            items[i / 2].ti_Tag = static_cast<Tag>(values[i]);
            items[i / 2].ti_Data = values[i + 1];
        }
        items[Count / 2].ti_Tag = TAG_DONE;
        items[Count / 2].ti_Data = 0;
    }
    const TagItem *get() const { return items; }
};

template <typename... Args>
TagArray<sizeof...(Args)> MakeTags(Args... args) {
    return TagArray<sizeof...(Args)>(args...);
}

#endif
