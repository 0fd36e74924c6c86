/* Tag lists: (tag, data) pairs ended by TAG_DONE. */
#ifndef UTILITY_TAGITEM_H
#define UTILITY_TAGITEM_H

#include <exec/types.h>

typedef ULONG Tag;

/* Packed as the platform packs it on its own CPU (see exec/nodes.h). */
#ifdef __PPC__
#pragma pack(2)
#endif

struct TagItem {
    Tag ti_Tag;
    /* A number or an address. 32 bits on the platform; on the host as wide as an address
       (host only). */
    unsigned long ti_Data;
};

#ifdef __PPC__
#pragma pack()
#endif

#define TAG_DONE 0UL
#define TAG_END 0UL
#define TAG_IGNORE 1UL
#define TAG_MORE 2UL
#define TAG_SKIP 3UL
#define TAG_USER 0x80000000UL

/* Host only. The platform's variadic members of the interfaces (OpenWindowTags, CreateGadget,
   ...) are C functions that read their tags from the argument list: tag, data, tag, data, ...,
   TAG_DONE. The host's are templates that turn such an argument pack into a TagItem array with
   MakeTags; a pack of the wrong shape, or a value that is neither a number nor an address, does
   not compile. The program itself calls the variadic members, never MakeTags. */
inline unsigned long TagValue(int value) {
    return (unsigned long)value;
}
inline unsigned long TagValue(unsigned int value) {
    return value;
}
inline unsigned long TagValue(long value) {
    return (unsigned long)value;
}
inline unsigned long TagValue(unsigned long value) {
    return value;
}
inline unsigned long TagValue(long long value) {
    return (unsigned long)value;
}
inline unsigned long TagValue(unsigned long long value) {
    return (unsigned long)value;
}
inline unsigned long TagValue(decltype(nullptr)) {
    return 0;
}
template <typename T>
inline unsigned long TagValue(T *value) {
    return (unsigned long)value;
}

template <unsigned long Count>
struct TagArray {
    static_assert(Count % 2 == 1, "tags come in (tag, data) pairs followed by TAG_DONE");
    struct TagItem items[(Count + 1) / 2];

    template <typename... Args>
    explicit TagArray(Args... args) : items{} {
        const unsigned long values[] = {TagValue(args)...};
        for (unsigned long i = 0; i + 1 < Count; i += 2) {
            items[i / 2].ti_Tag = (Tag)values[i];
            items[i / 2].ti_Data = values[i + 1];
        }
        items[Count / 2].ti_Tag = TAG_DONE;
        items[Count / 2].ti_Data = 0;
    }
    const struct TagItem *get() const { return items; }
};

template <typename... Args>
TagArray<sizeof...(Args)> MakeTags(Args... args) {
    return TagArray<sizeof...(Args)>(args...);
}

#endif
