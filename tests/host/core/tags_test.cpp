// Tests of host/core/tags.h: the walk over a caller's tag list with its control tags, and the
// look-ups built on it.
#include "host/core/tags.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Tag First = TAG_USER + 1;
constexpr Tag Second = TAG_USER + 2;
constexpr Tag Third = TAG_USER + 3;

std::vector<Tag> WalkedTags(const TagItem *tags) {
    std::vector<Tag> walked;
    while (const TagItem *item = host::NextTag(&tags)) {
        walked.push_back(item->ti_Tag);
    }
    EXPECT_EQ(tags, nullptr) << "the cursor ends the walk at nullptr";
    return walked;
}

TEST(TagsTest, TheWalkFollowsTheControlTags) {
    const TagItem more[] = {{Third, 3}, {TAG_DONE, 0}};
    const TagItem ignored[] = {{TAG_IGNORE, 0}, {First, 1}, {TAG_DONE, 0}};
    const TagItem skipped[] = {{TAG_SKIP, 2}, {First, 1}, {Second, 2}, {Third, 3}, {TAG_DONE, 0}};
    const TagItem chained[] = {
        {First, 1}, {TAG_MORE, reinterpret_cast<uintptr_t>(more)}, {Second, 2}};
    const TagItem endsEarly[] = {{First, 1}, {TAG_DONE, 0}, {Second, 2}, {TAG_DONE, 0}};
    const TagItem emptyMore[] = {{TAG_MORE, 0}, {First, 1}, {TAG_DONE, 0}};
    struct Row {
        const char *name;
        const TagItem *tags;
        std::vector<Tag> expected;
    };
    const Row rows[] = {
        {"no list", nullptr, {}},         {"TAG_IGNORE", ignored, {First}},
        {"TAG_SKIP", skipped, {Third}},   {"TAG_MORE", chained, {First, Third}},
        {"TAG_DONE", endsEarly, {First}}, {"TAG_MORE to nothing", emptyMore, {}},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(WalkedTags(row.tags), row.expected) << row.name;
    }
}

TEST(TagsTest, LookUpsFindTheFirstItemOfATagAcrossTheChain) {
    const TagItem more[] = {{Second, 20}, {Third, static_cast<uintptr_t>(-5)}, {TAG_DONE, 0}};
    const TagItem tags[] = {
        {TAG_SKIP, 1}, {Second, 99}, {First, 10}, {TAG_MORE, reinterpret_cast<uintptr_t>(more)}};
    EXPECT_EQ(host::FindTag(tags, Second), &more[0]);
    EXPECT_EQ(host::FindTag(tags, TAG_USER), nullptr);
    EXPECT_EQ(host::FindTag(nullptr, First), nullptr);
    EXPECT_TRUE(host::HasTag(tags, First));
    EXPECT_FALSE(host::HasTag(tags, TAG_USER));
    EXPECT_EQ(host::TagData(tags, First, 7), 10u);
    EXPECT_EQ(host::TagData(tags, TAG_USER, 7), 7u);
    EXPECT_EQ(host::TagNumber(tags, Third, 0), -5);
    EXPECT_EQ(host::TagNumber(tags, TAG_USER, -1), -1);
}

} // namespace
