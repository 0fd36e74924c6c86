// Tests of host/gadtools/listview.cpp: choosing an entry with a click and scrolling the list.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Entries;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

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

// Only a row that shows an entry chooses one: the rows below the last entry, and the frame
// above the first row, choose nothing and report nothing.
TEST_F(GadToolsTest, AClickBelowTheLastEntryChoosesNothing) {
    Entries entries(3);
    // Five rows of 9 pixels from y 2, three of them showing an entry.
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 49, "", GTLV_Labels, &entries.list,
                               LAYOUTA_Spacing, 1, GTLV_Selected, 0, TAG_DONE);
    const struct {
        const char *where;
        int y;
        LONG selected; // afterwards, and the code reported; -1: nothing reported
    } rows[] = {
        {"the last entry's first line", 2 + 2 * 9, 2},
        {"the last entry's last line", 2 + 3 * 9 - 1, 2},
        {"the first line below the last entry", 2 + 3 * 9, -1},
        {"the middle of the first empty row", 2 + 3 * 9 + 4, -1},
        {"the last empty row", 2 + 4 * 9 + 4, -1},
        {"the frame above the first row", 1, -1},
        {"the first entry", 2, 0},
    };
    LONG selected = 0;
    for (const auto &row : rows) {
        RecordingSite site;
        Click(view, site, 20, row.y);
        if (row.selected >= 0) {
            selected = row.selected;
            ASSERT_EQ(site.reports.size(), 1u) << row.where;
            EXPECT_EQ(site.reports[0].code, row.selected) << row.where;
        } else {
            EXPECT_TRUE(site.reports.empty()) << row.where;
        }
        EXPECT_EQ(GetLong(view, GTLV_Selected), selected) << row.where;
    }
}

// An entry is picked by its release over the list view: a press on one that is let go outside
// the gadget, on any side, reports nothing and leaves the selection it had, and a later release
// inside after a press on no entry reports nothing either.
TEST_F(GadToolsTest, AListEntryPressedAndReleasedOutsideTheListPicksNothing) {
    Entries entries(12);
    struct Gadget *view = Make(LISTVIEW_KIND, 120, 49, "", GTLV_Labels, &entries.list,
                               LAYOUTA_Spacing, 1, GTLV_ScrollWidth, 18, TAG_DONE);
    using Point = host::PointerEvent;
    const struct {
        const char *name;
        Point release;
        bool inside;
    } rows[] = {
        {"past the right edge", {120, 20}, false},
        {"below", {20, 49}, false},
        {"above", {20, -1}, false},
        {"left of it", {-1, 20}, false},
        {"far away", {400, 300}, false},
        {"on its last pixel", {119, 48}, true},
        {"on another entry", {20, 40}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        GT()->GT_SetGadgetAttrs(view, nullptr, nullptr, GTLV_Selected, 7, TAG_DONE);
        RecordingSite site;
        host::GadgetClass &list = ClassOf(view);
        list.PointerDown(view, site, {20, 12});
        list.PointerMove(view, site, row.release);
        list.PointerUp(view, site, row.release, row.inside);
        if (row.inside) {
            ASSERT_EQ(site.reports.size(), 1u);
            EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP);
            EXPECT_EQ(site.reports[0].code, 1) << "the entry pressed";
            EXPECT_EQ(GetLong(view, GTLV_Selected), 1);
        } else {
            EXPECT_TRUE(site.reports.empty());
            EXPECT_EQ(GetLong(view, GTLV_Selected), 7) << "the selection it had";
        }
        // A press on the bar, released inside, picks nothing after it.
        site.reports.clear();
        Click(view, site, 110, 10);
        EXPECT_TRUE(site.reports.empty());
    }
}

} // namespace
