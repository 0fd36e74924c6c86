// Tests of host/intuition/screen.cpp: the composed screen and the rows each composition changed.
#include "tests/host/intuition/fixture.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using intuition_testing::Frame;
using intuition_testing::Intuition;
using intuition_testing::IntuitionTest;

// The presenter shows only the rows a composition changed: every row at first, then the rows a
// window covers when it opens, moves or closes, and none when nothing moved.
TEST_F(IntuitionTest, EachCompositionTellsTheBandOfRowsThatChanged) {
    using Band = std::pair<int, int>;
    auto changed = [] {
        host::ComposeScreen();
        const host::RowBand band = host::TakeChangedRows();
        return Band{band.first, band.last};
    };
    Screen *screen = Intuition()->LockPubScreen(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(changed(), (Band{0, 480}));
    EXPECT_EQ(changed(), (Band{0, 0}));
    Window *window = Open(100, 50, 200, 100, Frame | WFLG_ACTIVATE, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(changed(), (Band{50, 150}));
    EXPECT_EQ(changed(), (Band{0, 0}));
    // Dragged down by 200 over two compositions before the band is taken: it covers both.
    host::PointerMove(150, 55);
    host::PointerPress(150, 55, false);
    host::PointerMove(150, 155);
    host::ComposeScreen();
    host::PointerMove(150, 255);
    host::PointerRelease(150, 255, false);
    ASSERT_EQ(window->TopEdge, 250);
    EXPECT_EQ(changed(), (Band{50, 350}));
    Close(window);
    EXPECT_EQ(changed(), (Band{250, 350}));
    Intuition()->UnlockPubScreen(nullptr, screen);
}

} // namespace
