// The editor's delay labels.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(DelayLabelsTest, HoldsOffAndTheTenStepsOfFiveEachItsOwnCopy) {
    ASSERT_EQ(BuildDelayLabels(), 1);
    const char *const expected[] = {"off", "5",  "10", "15", "20", "25",
                                    "30",  "35", "40", "45", "50"};
    std::set<const char *> copies;
    for (int i = 0; i < 11; ++i) {
        ASSERT_NE(DelayLabels[i], nullptr) << "slot " << i;
        EXPECT_STREQ(DelayLabels[i], expected[i]) << "slot " << i;
        copies.insert(DelayLabels[i]);
    }
    EXPECT_EQ(DelayLabels[11], nullptr);
    EXPECT_EQ(copies.size(), 11u);
    FreeDelayLabels();
    EXPECT_EQ(DelayLabels, nullptr);
    FreeDelayLabels();
}

} // namespace
