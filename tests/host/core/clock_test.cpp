// Tests of the host's clock: the virtual clock of headless runs and real sleeping.
#include "host/core/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, TheVirtualClockMovesOnlyByTicksAndNeverBack) {
    uint64_t real = host::ElapsedMicros();
    host::SetVirtualClock(true);
    EXPECT_TRUE(host::VirtualClock());
    uint64_t start = host::ElapsedMicros();
    EXPECT_GE(start, real);
    EXPECT_EQ(host::ElapsedMicros(), start) << "virtual time stands still between ticks";

    struct Row {
        uint32_t ticks;
        uint64_t total;
    };
    const Row rows[] = {{0, 0}, {1, 20000}, {49, 1000000}, {150, 4000000}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.ticks);
        host::SleepTicks(row.ticks);
        EXPECT_EQ(host::ElapsedMicros() - start, row.total);
    }
    host::SetVirtualClock(true);
    EXPECT_EQ(host::ElapsedMicros() - start, 4000000u) << "switching on again keeps the time";
    host::SetVirtualClock(false);
    EXPECT_FALSE(host::VirtualClock());
}

TEST(ClockTest, RealTicksSleepAtLeastTheirLength) {
    ASSERT_FALSE(host::VirtualClock());
    uint64_t before = host::ElapsedMicros();
    host::SleepTicks(2);
    EXPECT_GE(host::ElapsedMicros() - before, 40000u);
}

} // namespace
