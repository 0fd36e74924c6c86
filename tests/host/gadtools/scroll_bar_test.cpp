// Tests of host/gadtools/scroll_bar.cpp through the kinds that share it: its parts answer where
// they are drawn, a held arrow repeats on the ticks, and a dragged knob follows the pointer.
#include "tests/host/gadtools/fixture.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Drawing;
using gadtools_testing::Entries;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

TEST_F(GadToolsTest, TheArrowsAndTheTrackAnswerWhereTheyAreDrawn) {
    // A horizontal scroller whose 13-pixel arrows follow a track framed up to x 133, and a list
    // view whose 11-pixel arrows follow its track framed up to y 26, 18 pixels wide at the right.
    struct Gadget *scroller = Make(SCROLLER_KIND, 160, 11, "", GTSC_Total, 10, GTSC_Visible, 3,
                                   GTSC_Arrows, 13, TAG_DONE);
    Entries entries(12);
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 49, "", GTLV_Labels, &entries.list,
                               LAYOUTA_Spacing, 1, GTLV_ScrollWidth, 18, TAG_DONE);
    const struct {
        const char *part;
        struct Gadget *gadget;
        Tag top;
        LONG from;
        int x, y;
        uint8_t pen; // the edge drawn there
        LONG to;
    } rows[] = {
        {"the scroller track's end, after the knob", scroller, GTSC_Top, 3, 133, 5, host::ShadowPen,
         5},
        {"the back arrow's first column", scroller, GTSC_Top, 3, 134, 5, host::ShinePen, 2},
        {"the back arrow's last column", scroller, GTSC_Top, 3, 146, 5, host::ShadowPen, 2},
        {"the forward arrow's first column", scroller, GTSC_Top, 3, 147, 5, host::ShinePen, 4},
        {"the forward arrow's last column", scroller, GTSC_Top, 3, 159, 5, host::ShadowPen, 4},
        {"the list track's end, after the knob", view, GTLV_Top, 1, 110, 26, host::ShadowPen, 5},
        {"the up arrow's first row", view, GTLV_Top, 1, 110, 27, host::ShinePen, 0},
        {"the up arrow's last row", view, GTLV_Top, 1, 110, 37, host::ShadowPen, 0},
        {"the down arrow's first row", view, GTLV_Top, 1, 110, 38, host::ShinePen, 2},
        {"the down arrow's last row", view, GTLV_Top, 1, 110, 48, host::ShadowPen, 2},
    };
    for (const auto &row : rows) {
        GT()->GT_SetGadgetAttrs(row.gadget, nullptr, nullptr, row.top, row.from, TAG_DONE);
        EXPECT_EQ(Drawing(row.gadget).At(row.x, row.y), row.pen) << row.part;
        RecordingSite site;
        Click(row.gadget, site, row.x, row.y);
        EXPECT_EQ(GetLong(row.gadget, row.top), row.to) << row.part;
    }
}

// Intuition ticks a gadget while a press is held on it: an arrow steps again on each tick while
// the pointer stays on it, reported as a drag's steps are; the track and the knob repeat nothing.
TEST_F(GadToolsTest, AHeldArrowRepeatsOnTheTicksWhileThePointerStaysOnIt) {
    // The scroller's back arrow spans x 134 to 146, its forward arrow 147 to 159; the list
    // view's up arrow y 27 to 37 and its down arrow 38 to 48, at x 110.
    struct Gadget *scroller = Make(SCROLLER_KIND, 160, 11, "", GTSC_Total, 20, GTSC_Visible, 5,
                                   GTSC_Arrows, 13, TAG_DONE);
    Entries entries(12);
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 49, "", GTLV_Labels, &entries.list,
                               LAYOUTA_Spacing, 1, GTLV_ScrollWidth, 18, TAG_DONE);
    using Point = host::PointerEvent;
    const struct {
        const char *name;
        struct Gadget *gadget;
        Tag top;
        LONG from;
        Point press;
        std::vector<Point> ticks; // where the pointer is at each tick
        LONG to;
        size_t moves; // IDCMP_MOUSEMOVE reports of the scroller's steps
    } rows[] = {
        {"forward, held", scroller, GTSC_Top, 10, {150, 5}, {{150, 5}, {150, 5}, {152, 3}}, 14, 3},
        {"back, the pointer on the other arrow a while",
         scroller,
         GTSC_Top,
         10,
         {140, 5},
         {{140, 5}, {150, 5}, {140, 5}},
         7,
         2},
        {"off the gadget and back", scroller, GTSC_Top, 10, {150, 5}, {{150, 20}, {150, 5}}, 12, 1},
        {"up to the end and no further",
         scroller,
         GTSC_Top,
         13,
         {150, 5},
         {{150, 5}, {150, 5}},
         15,
         1},
        {"the track, a page back", scroller, GTSC_Top, 10, {20, 5}, {{20, 5}, {20, 5}}, 6, 0},
        {"the knob", scroller, GTSC_Top, 10, {80, 5}, {{80, 5}, {80, 5}}, 10, 0},
        {"down, held", view, GTLV_Top, 1, {110, 45}, {{110, 45}, {110, 45}, {110, 45}}, 5, 0},
        {"down to the last entries",
         view,
         GTLV_Top,
         1,
         {110, 45},
         std::vector<Point>(9, {110, 45}),
         7,
         0},
        {"up, then onto the list", view, GTLV_Top, 5, {110, 30}, {{110, 30}, {20, 30}}, 3, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        GT()->GT_SetGadgetAttrs(row.gadget, nullptr, nullptr, row.top, row.from, TAG_DONE);
        RecordingSite site;
        host::GadgetClass &bar = ClassOf(row.gadget);
        bar.PointerDown(row.gadget, site, row.press);
        for (const Point &at : row.ticks) {
            bar.Tick(row.gadget, site, at);
        }
        EXPECT_EQ(GetLong(row.gadget, row.top), row.to);
        EXPECT_EQ(site.reports.size(), row.moves);
        for (const auto &report : site.reports) {
            EXPECT_EQ(report.idcmpClass, IDCMP_MOUSEMOVE);
        }
        // Once let go, a tick moves nothing.
        bar.PointerUp(row.gadget, site, row.press, true);
        bar.Tick(row.gadget, site, row.press);
        EXPECT_EQ(GetLong(row.gadget, row.top), row.to);
    }
}

TEST_F(GadToolsTest, ADraggedKnobStaysUnderThePointer) {
    // 100 entries or lines with 5 shown: the knobs are at their shortest, 6 pixels, and one step
    // moves them less than a pixel.
    struct Gadget *scroller = Make(SCROLLER_KIND, 160, 11, "", GTSC_Total, 100, GTSC_Visible, 5,
                                   GTSC_Arrows, 13, TAG_DONE);
    Entries entries(100);
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 49, "", GTLV_Labels, &entries.list,
                               LAYOUTA_Spacing, 1, GTLV_ScrollWidth, 18, TAG_DONE);
    const struct {
        struct Gadget *gadget;
        Tag top;
        bool vertical;
        int across;    // where the knob is pressed and looked for, across the axis
        int lastStart; // the furthest the knob can start, at the end of the track
    } bars[] = {{scroller, GTSC_Top, false, 5, 126}, {view, GTLV_Top, true, 110, 19}};
    for (const auto &bar : bars) {
        for (int by : {-60, -5, 3, 8, 17, 60}) {
            GT()->GT_SetGadgetAttrs(bar.gadget, nullptr, nullptr, bar.top, 40, TAG_DONE);
            int start = Drawing(bar.gadget).KnobStart(bar.across, bar.vertical);
            auto at = [&](int along) {
                return bar.vertical ? host::PointerEvent{bar.across, along, false}
                                    : host::PointerEvent{along, bar.across, false};
            };
            RecordingSite site;
            host::GadgetClass &drag = ClassOf(bar.gadget);
            drag.PointerDown(bar.gadget, site, at(start + 2));
            drag.PointerMove(bar.gadget, site, at(start + 2 + by));
            drag.PointerUp(bar.gadget, site, at(start + 2 + by), true);
            int wanted = std::clamp(start + by, 2, bar.lastStart);
            int now = Drawing(bar.gadget).KnobStart(bar.across, bar.vertical);
            EXPECT_LE(std::abs(now - wanted), 1)
                << (bar.vertical ? "list view" : "scroller") << " dragged by " << by;
        }
    }
}

// A knob dragged back until it starts the track, or past that, is at the first position, and one
// dragged on until it ends the track, or past that, at the last, from wherever it was taken:
// however many positions share a pixel, the ends of the track are the ends of the range.
TEST_F(GadToolsTest, AKnobDraggedToAnEndOfItsTrackIsAtThatEndsPosition) {
    struct Gadget *scroller = Make(SCROLLER_KIND, 160, 11, "", GTSC_Total, 100, GTSC_Visible, 5,
                                   GTSC_Arrows, 13, TAG_DONE);
    struct Gadget *upright = Make(SCROLLER_KIND, 14, 126, "", GTSC_Total, 40, GTSC_Visible, 7,
                                  GTSC_Arrows, 13, PGA_Freedom, LORIENT_VERT, TAG_DONE);
    struct Gadget *slider =
        Make(SLIDER_KIND, 104, 12, nullptr, GTSL_Min, -20, GTSL_Max, 180, GTSL_Level, 0, TAG_DONE);
    struct Gadget *standing = Make(SLIDER_KIND, 12, 104, nullptr, GTSL_Min, 3, GTSL_Max, 9,
                                   PGA_Freedom, LORIENT_VERT, TAG_DONE);
    Entries entries(100);
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 49, "", GTLV_Labels, &entries.list,
                               LAYOUTA_Spacing, 1, GTLV_ScrollWidth, 18, TAG_DONE);
    const struct {
        const char *name;
        struct Gadget *gadget;
        Tag tag;
        bool vertical;
        int across;             // where the knob is pressed and looked for, across the axis
        LONG first, last;       // the values at the track's start and end
        int trackEnd;           // the last pixel of the track along the axis
        std::vector<LONG> from; // where the knob is taken
    } bars[] = {
        {"scroller", scroller, GTSC_Top, false, 5, 0, 95, 131, {1, 17, 36, 40, 59, 94}},
        {"upright scroller", upright, GTSC_Top, true, 7, 0, 33, 97, {1, 5, 16, 32}},
        {"slider", slider, GTSL_Level, false, 6, -20, 180, 101, {-19, 3, 77, 150, 179}},
        // A vertical slider has its minimum at the bottom.
        {"upright slider", standing, GTSL_Level, true, 6, 9, 3, 101, {4, 6, 8}},
        {"list view", view, GTLV_Top, true, 110, 0, 95, 24, {1, 36, 59, 94}},
    };
    for (const auto &bar : bars) {
        for (LONG from : bar.from) {
            for (bool toStart : {true, false}) {
                for (int beyond : {0, 1, 40}) {
                    SCOPED_TRACE(std::string(bar.name) + " taken at " + std::to_string(from) +
                                 (toStart ? ", dragged back " : ", dragged on ") +
                                 std::to_string(beyond) + " past the end");
                    GT()->GT_SetGadgetAttrs(bar.gadget, nullptr, nullptr, bar.tag, from, TAG_DONE);
                    const Drawing before(bar.gadget);
                    const int start = before.KnobStart(bar.across, bar.vertical);
                    const int end = before.KnobEnd(bar.across, bar.vertical);
                    ASSERT_GT(start, 0);
                    auto at = [&](int along) {
                        return bar.vertical ? host::PointerEvent{bar.across, along, false}
                                            : host::PointerEvent{along, bar.across, false};
                    };
                    const int by = toStart ? 2 - start - beyond : bar.trackEnd - end + beyond;
                    RecordingSite site;
                    host::GadgetClass &drag = ClassOf(bar.gadget);
                    drag.PointerDown(bar.gadget, site, at(start + 1));
                    drag.PointerMove(bar.gadget, site, at(start + 1 + by));
                    drag.PointerUp(bar.gadget, site, at(start + 1 + by), true);
                    EXPECT_EQ(GetLong(bar.gadget, bar.tag), toStart ? bar.first : bar.last);
                }
            }
        }
    }
}

// An arrow answers from its first pixel to its last, along the bar and across it, and not a
// pixel further: pressed there it steps, and a tick there steps again; a tick with the pointer
// just outside it steps nothing. Beside a list view's bar the press is one on the list.
TEST_F(GadToolsTest, AnArrowAnswersFromItsFirstPixelToItsLastAndNoFurther) {
    // The scroller's back arrow spans x 134 to 146 and its forward arrow 147 to 159, y 0 to 10;
    // the list view's bar x 102 to 119, its up arrow y 27 to 37 and its down arrow 38 to 48.
    struct Gadget *scroller = Make(SCROLLER_KIND, 160, 11, "", GTSC_Total, 20, GTSC_Visible, 5,
                                   GTSC_Arrows, 13, TAG_DONE);
    Entries entries(12);
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 49, "", GTLV_Labels, &entries.list,
                               LAYOUTA_Spacing, 1, GTLV_ScrollWidth, 18, TAG_DONE);
    using Point = host::PointerEvent;
    const struct {
        const char *name;
        struct Gadget *gadget;
        Tag top;
        Point press;
        Point tick;
        LONG step;   // of the press
        LONG repeat; // of the tick
    } rows[] = {
        {"the back arrow's first column", scroller, GTSC_Top, {134, 5}, {134, 5}, -1, -1},
        {"then the track's last column", scroller, GTSC_Top, {134, 5}, {133, 5}, -1, 0},
        {"the back arrow's last column", scroller, GTSC_Top, {146, 5}, {146, 5}, -1, -1},
        {"then the forward arrow's first", scroller, GTSC_Top, {146, 5}, {147, 5}, -1, 0},
        {"the forward arrow's last column", scroller, GTSC_Top, {159, 5}, {159, 5}, 1, 1},
        {"then the column past the gadget", scroller, GTSC_Top, {159, 5}, {160, 5}, 1, 0},
        {"the forward arrow's top row", scroller, GTSC_Top, {150, 0}, {150, 0}, 1, 1},
        {"then the row above the gadget", scroller, GTSC_Top, {150, 0}, {150, -1}, 1, 0},
        {"the forward arrow's bottom row", scroller, GTSC_Top, {150, 10}, {150, 10}, 1, 1},
        {"then the row below the gadget", scroller, GTSC_Top, {150, 10}, {150, 11}, 1, 0},
        {"the up arrow's first row", view, GTLV_Top, {110, 27}, {110, 27}, -1, -1},
        {"then the track's last row", view, GTLV_Top, {110, 27}, {110, 26}, -1, 0},
        {"the down arrow's last row", view, GTLV_Top, {110, 48}, {110, 48}, 1, 1},
        {"then the row below the gadget", view, GTLV_Top, {110, 48}, {110, 49}, 1, 0},
        {"the up arrow's first column", view, GTLV_Top, {102, 30}, {102, 30}, -1, -1},
        {"then the list's last column", view, GTLV_Top, {102, 30}, {101, 30}, -1, 0},
        {"the down arrow's last column", view, GTLV_Top, {119, 45}, {119, 45}, 1, 1},
        {"then the column past the gadget", view, GTLV_Top, {119, 45}, {120, 45}, 1, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        GT()->GT_SetGadgetAttrs(row.gadget, nullptr, nullptr, row.top, 3, TAG_DONE);
        RecordingSite site;
        host::GadgetClass &bar = ClassOf(row.gadget);
        bar.PointerDown(row.gadget, site, row.press);
        EXPECT_EQ(GetLong(row.gadget, row.top), 3 + row.step);
        bar.Tick(row.gadget, site, row.tick);
        EXPECT_EQ(GetLong(row.gadget, row.top), 3 + row.step + row.repeat);
        bar.PointerUp(row.gadget, site, row.tick, true);
    }

    // The last column of the list is the list's: a press there on an entry's row selects it
    // and leaves the view where it was.
    GT()->GT_SetGadgetAttrs(view, nullptr, nullptr, GTLV_Top, 3, GTLV_Selected, 0, TAG_DONE);
    RecordingSite site;
    Click(view, site, 101, 30);
    EXPECT_EQ(GetLong(view, GTLV_Top), 3);
    EXPECT_EQ(GetLong(view, GTLV_Selected), 6) << "the fourth row shown, from entry 3";
}

// A drag moves the knob by the number of positions nearest to the pointer's travel, back as on:
// on a slider of eleven levels over 91 pixels of travel, 9.1 pixels a level, four pixels are no
// level and five are one, either way.
TEST_F(GadToolsTest, ADragMovesByTheNearestNumberOfPositionsEitherWay) {
    struct Gadget *slider =
        Make(SLIDER_KIND, 104, 12, nullptr, GTSL_Min, 0, GTSL_Max, 10, GTSL_Level, 5, TAG_DONE);
    const struct {
        int by;
        LONG level;
    } rows[] = {{4, 5}, {-4, 5}, {5, 6}, {-5, 4}, {13, 6}, {-13, 4}, {14, 7}, {-14, 3}};
    for (const auto &row : rows) {
        GT()->GT_SetGadgetAttrs(slider, nullptr, nullptr, GTSL_Level, 5, TAG_DONE);
        const int start = Drawing(slider).KnobStart(6, false);
        ASSERT_EQ(start, 2 + 45);
        RecordingSite site;
        host::GadgetClass &drag = ClassOf(slider);
        drag.PointerDown(slider, site, {start + 3, 6, false});
        drag.PointerMove(slider, site, {start + 3 + row.by, 6, false});
        drag.PointerUp(slider, site, {start + 3 + row.by, 6, false}, true);
        EXPECT_EQ(GetLong(slider, GTSL_Level), row.level) << "dragged by " << row.by;
    }
}

} // namespace
