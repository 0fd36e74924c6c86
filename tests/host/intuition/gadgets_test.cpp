// Tests of host/intuition/gadgets.cpp: where a window's gadgets draw, what they report and how a
// disabled one shows.
#include "tests/host/intuition/fixture.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using intuition_testing::GadgetRouting;
using intuition_testing::TakeAll;
using intuition_testing::Taken;

TEST_F(GadgetRouting, GadgetsDrawInTheInnerAreaAndReportWithThemselvesAsAddress) {
    EXPECT_EQ(window_->FirstGadget, &gadgets_[0]);
    EXPECT_EQ(ScreenPen(X(10), Y(10)), host::FillPen);
    EXPECT_EQ(ScreenPen(X(49), Y(29)), host::FillPen);
    EXPECT_EQ(ScreenPen(X(50), Y(29)), host::BackgroundPen);

    Click(X(15), Y(12), true);
    EXPECT_EQ(button_.calls, (std::vector<std::string>{"down 5,2 shift", "up inside"}));
    const std::vector<Taken> taken = TakeAll(window_->UserPort);
    ASSERT_EQ(taken.size(), 2u); // no mouse buttons for a press on a gadget
    EXPECT_EQ(taken[0].cls, IDCMP_GADGETDOWN);
    EXPECT_EQ(taken[1].cls, IDCMP_GADGETUP);
    EXPECT_EQ(taken[1].code, 2);
    EXPECT_EQ(taken[1].address, &gadgets_[0]);

    host::PointerPress(X(15), Y(12), false);
    host::PointerRelease(X(150), Y(150), false);
    EXPECT_EQ(button_.calls.back(), "up outside");
}

TEST_F(GadgetRouting, DisabledGadgetIsGhostedAndGetsNothing) {
    gadgets_[0].Flags |= GFLG_DISABLED;
    host::RefreshGadget(window_, &gadgets_[0]);
    int dots = 0;
    for (int x = 0; x < 8; x++) {
        dots += ScreenPen(X(10 + x), Y(10)) == host::ShadowPen;
    }
    EXPECT_EQ(dots, 2); // every fourth pixel of a row

    Click(X(15), Y(12));
    EXPECT_TRUE(button_.calls.empty());
    const std::vector<Taken> taken = TakeAll(window_->UserPort);
    ASSERT_EQ(taken.size(), 2u); // a press on the window itself
    EXPECT_EQ(taken[0].cls, IDCMP_MOUSEBUTTONS);
}

} // namespace
