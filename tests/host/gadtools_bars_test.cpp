// Tests of the host's GadTools kinds with a scroll bar, the slider, the scroller and the list
// view: what presses on the arrows, the track and the knob do, and where a dragged knob goes.
#include "tests/host/gadtools_fixture.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

// A List of "Entry 0", "Entry 1", ... as a caller of a list view keeps one.
struct Entries {
    explicit Entries(int count) : names(count), nodes(count) {
        struct Node *tail = reinterpret_cast<struct Node *>(&list.lh_Tail);
        struct Node *head = reinterpret_cast<struct Node *>(&list);
        for (int i = 0; i < count; ++i) {
            names[i] = "Entry " + std::to_string(i);
            nodes[i].ln_Name = names[i].data();
            nodes[i].ln_Pred = i == 0 ? head : &nodes[i - 1];
            nodes[i].ln_Succ = i == count - 1 ? tail : &nodes[i + 1];
        }
        list.lh_Head = count > 0 ? &nodes[0] : tail;
        list.lh_TailPred = count > 0 ? &nodes[count - 1] : head;
    }
    Entries(const Entries &) = delete;
    Entries &operator=(const Entries &) = delete;

    struct List list {};
    std::vector<std::string> names;
    std::vector<struct Node> nodes;
};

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

TEST_F(GadToolsTest, ScrollerMovesByItsArrowsAndPagesAndNeverPastTheEnd) {
    struct Gadget *scroller =
        Make(SCROLLER_KIND, 18, 126, "", GTSC_Top, 0, GTSC_Total, 20, GTSC_Visible, 5, GTSC_Arrows,
             13, GA_RelVerify, TRUE, PGA_Freedom, LORIENT_VERT, TAG_DONE);
    // Track 100 pixels from y 2, then the up arrow at 104 and the down arrow at 117.
    struct Row {
        int y;
        LONG top;
    };
    const Row rows[] = {{120, 1}, {120, 2}, {108, 1}, {108, 0}, {108, 0},
                        {90, 5},  {90, 10}, {90, 15}, {90, 15}, {120, 15}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        RecordingSite site;
        Click(scroller, site, 8, rows[i].y);
        EXPECT_EQ(GetLong(scroller, GTSC_Top), rows[i].top) << "row " << i;
        ASSERT_EQ(site.reports.size(), 1u) << "row " << i;
        EXPECT_EQ(site.reports[0].code, rows[i].top) << "row " << i;
    }
    nlohmann::json dump = Dump(scroller);
    EXPECT_EQ(dump["scrollTop"], 15);
    EXPECT_EQ(dump["total"], 20);
    EXPECT_EQ(dump["visible"], 5);
    GT()->GT_SetGadgetAttrs(scroller, nullptr, nullptr, GTSC_Total, 8, TAG_DONE);
    EXPECT_EQ(GetLong(scroller, GTSC_Top), 3) << "the top follows a smaller total";
}

TEST_F(GadToolsTest, ListviewSelectsTheClickedEntryAndScrollsWithItsArrows) {
    Entries entries(12);
    struct List &list = entries.list;
    // 4 + 5 rows of 9 pixels (spacing 1) high: five entries show.
    struct Gadget *view =
        Make(LISTVIEW_KIND, 120, 49, "Files", GTLV_Labels, &list, GTLV_Top, 1, LAYOUTA_Spacing, 1,
             GTLV_Selected, 3, GTLV_ScrollWidth, 18, TAG_DONE);
    nlohmann::json dump = Dump(view);
    EXPECT_EQ(dump["scrollTop"], 1);
    EXPECT_EQ(dump["selected"], 3);
    EXPECT_EQ(dump["labels"].size(), 12u);
    EXPECT_EQ(dump["labels"][11], "Entry 11");

    RecordingSite site;
    Click(view, site, 20, 2 + 2 * 9 + 4);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP);
    EXPECT_EQ(site.reports[0].code, 3) << "the third row shown is entry 3";
    Click(view, site, 20, 2 + 4 * 9 + 4);
    EXPECT_EQ(GetLong(view, GTLV_Selected), 5);

    site.reports.clear();
    for (int i = 0; i < 10; ++i) {
        Click(view, site, 110, 45); // the down arrow
    }
    EXPECT_EQ(GetLong(view, GTLV_Top), 7) << "the last entry shows at the bottom, no further";
    Click(view, site, 110, 30); // the up arrow
    EXPECT_EQ(GetLong(view, GTLV_Top), 6);
    EXPECT_TRUE(site.reports.empty()) << "scrolling the view is the list view's own business";

    GT()->GT_SetGadgetAttrs(view, nullptr, nullptr, GTLV_Labels, ~uintptr_t{0}, TAG_DONE);
    EXPECT_EQ(Dump(view)["labels"].size(), 0u);
    GT()->GT_SetGadgetAttrs(view, nullptr, nullptr, GTLV_Labels, &list, GTLV_Selected, ~0u,
                            TAG_DONE);
    EXPECT_EQ(Dump(view)["selected"], -1);
}

} // namespace
