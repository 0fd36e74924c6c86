// Tests of host/gadtools/prop.cpp: the slider's level and the scroller's position.
#include "tests/host/gadtools/fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Drawing;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

TEST_F(GadToolsTest, SliderFollowsTheKnobAndKeepsItsLevelInRange) {
    struct Gadget *slider = Make(SLIDER_KIND, 104, 12, nullptr, GTSL_Min, 0, GTSL_Max, 10,
                                 GTSL_Level, 20, GTSL_LevelFormat, "%2ld", GTSL_MaxLevelLen, 2,
                                 GA_Immediate, TRUE, GA_RelVerify, TRUE, TAG_DONE);
    EXPECT_EQ(Dump(slider)["level"], 10) << "a level above the maximum is held at it";
    GT()->GT_SetGadgetAttrs(slider, nullptr, nullptr, GTSL_Level, 0, TAG_DONE);
    // A 100-pixel track with 11 levels: a 9-pixel knob at x 2, moving 9.1 pixels a level.
    RecordingSite site;
    host::GadgetClass &drag = ClassOf(slider);
    drag.PointerDown(slider, site, {4, 5, false});
    drag.PointerMove(slider, site, {4 + 46, 5, false});
    drag.PointerUp(slider, site, {4 + 46, 5, false}, true);
    ASSERT_EQ(site.reports.size(), 3u);
    EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETDOWN);
    EXPECT_EQ(site.reports[0].code, 0);
    EXPECT_EQ(site.reports[1].idcmpClass, IDCMP_MOUSEMOVE);
    EXPECT_EQ(site.reports[1].code, 5);
    EXPECT_EQ(site.reports[2].idcmpClass, IDCMP_GADGETUP);
    EXPECT_EQ(site.reports[2].code, 5);
    EXPECT_EQ(GetLong(slider, GTSL_Level), 5);

    site.reports.clear();
    drag.PointerDown(slider, site, {50, 5, false}); // on the knob, now at x 47 to 55
    drag.PointerMove(slider, site, {500, 5, false});
    drag.PointerUp(slider, site, {500, 5, false}, false);
    EXPECT_EQ(GetLong(slider, GTSL_Level), 10);
    // A click beside the knob steps one level towards the click.
    Click(slider, site, 2, 5);
    EXPECT_EQ(GetLong(slider, GTSL_Level), 9);
}

// A vertical slider has its minimum at the bottom and its maximum at the top; a click beside the
// knob steps one level towards the click.
TEST_F(GadToolsTest, AVerticalSliderRisesFromItsMinimumAtTheBottom) {
    // 100 pixels of track for 11 levels: a 9-pixel knob that starts at 2 to 93.
    struct Gadget *slider = Make(SLIDER_KIND, 12, 104, nullptr, GTSL_Min, 0, GTSL_Max, 10,
                                 GTSL_Level, 0, PGA_Freedom, LORIENT_VERT, TAG_DONE);
    const struct {
        LONG level;
        int knobStart;
    } rows[] = {{0, 93}, {5, 47}, {10, 2}};
    for (const auto &row : rows) {
        GT()->GT_SetGadgetAttrs(slider, nullptr, nullptr, GTSL_Level, row.level, TAG_DONE);
        EXPECT_EQ(Drawing(slider).KnobStart(5, true), row.knobStart) << "level " << row.level;
    }
    GT()->GT_SetGadgetAttrs(slider, nullptr, nullptr, GTSL_Level, 5, TAG_DONE);
    RecordingSite site;
    Click(slider, site, 5, 4);
    EXPECT_EQ(GetLong(slider, GTSL_Level), 6) << "a click above the knob raises the level";
    Click(slider, site, 5, 100);
    Click(slider, site, 5, 100);
    EXPECT_EQ(GetLong(slider, GTSL_Level), 4) << "a click below it lowers the level";
    // Dragging the knob up raises the level.
    host::GadgetClass &drag = ClassOf(slider);
    int start = Drawing(slider).KnobStart(5, true);
    drag.PointerDown(slider, site, {5, start + 2, false});
    drag.PointerMove(slider, site, {5, -50, false});
    drag.PointerUp(slider, site, {5, -50, false}, false);
    EXPECT_EQ(GetLong(slider, GTSL_Level), 10);
}

TEST_F(GadToolsTest, ASlidersLevelStandsWhereItsPlaceSaysAndElseAtTheLeft) {
    auto slider = [&](ULONG place) {
        return Make(SLIDER_KIND, 100, 12, "Level", GTSL_Max, 20, GTSL_Level, 7, GTSL_LevelFormat,
                    "%2ld", GTSL_LevelPlace, place, TAG_DONE);
    };
    const std::vector<uint8_t> left = Drawing(slider(PLACETEXT_LEFT)).pens();
    for (ULONG place : {PLACETEXT_RIGHT, PLACETEXT_ABOVE, PLACETEXT_BELOW, PLACETEXT_IN}) {
        EXPECT_NE(Drawing(slider(place)).pens(), left) << "place " << place;
    }
    const ULONG unknown[] = {0, PLACETEXT_LEFT | PLACETEXT_RIGHT, 0x100};
    for (ULONG place : unknown) {
        EXPECT_EQ(Drawing(slider(place)).pens(), left) << "place " << place;
    }
}

TEST_F(GadToolsTest, ScrollerMovesByItsArrowsAndPagesAndNeverPastTheEnd) {
    struct Gadget *scroller =
        Make(SCROLLER_KIND, 18, 126, "", GTSC_Top, 0, GTSC_Total, 20, GTSC_Visible, 5, GTSC_Arrows,
             13, GA_RelVerify, TRUE, PGA_Freedom, LORIENT_VERT, TAG_DONE);
    // Track 100 pixels from y 2, then the up arrow at 104 and the down arrow at 117.
    struct Row {
        int y;
        LONG top;
    };
    // A click in the track beside the knob pages by the visible part less one.
    const Row rows[] = {{120, 1}, {120, 2}, {108, 1}, {108, 0}, {108, 0},  {90, 4},
                        {90, 8},  {90, 12}, {90, 15}, {90, 15}, {120, 15}, {3, 11}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        RecordingSite site;
        Click(scroller, site, 8, rows[i].y);
        EXPECT_EQ(GetLong(scroller, GTSC_Top), rows[i].top) << "row " << i;
        ASSERT_EQ(site.reports.size(), 1u) << "row " << i;
        EXPECT_EQ(site.reports[0].code, rows[i].top) << "row " << i;
    }
    nlohmann::json dump = Dump(scroller);
    EXPECT_EQ(dump["scrollTop"], 11);
    EXPECT_EQ(dump["total"], 20);
    EXPECT_EQ(dump["visible"], 5);
    GT()->GT_SetGadgetAttrs(scroller, nullptr, nullptr, GTSC_Total, 8, TAG_DONE);
    EXPECT_EQ(GetLong(scroller, GTSC_Top), 3) << "the top follows a smaller total";
}

} // namespace
