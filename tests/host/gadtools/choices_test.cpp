// Tests of host/gadtools/choices.cpp: the cycle gadget's steps and the MX gadget's choice.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Colours;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

TEST_F(GadToolsTest, CycleStepsForwardOnAClickAndBackOnAShiftClickWrappingAtBothEnds) {
    struct Gadget *cycle =
        Make(CYCLE_KIND, 90, 20, "Colour", GTCY_Labels, Colours, GTCY_Active, 1, TAG_DONE);
    struct Row {
        bool shift;
        bool inside;
        int expected;
    };
    const Row rows[] = {{false, true, 2}, {false, true, 0},  {true, true, 2},
                        {true, true, 1},  {false, false, 1}, {true, true, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        RecordingSite site;
        Click(cycle, site, rows[i].inside ? 10 : 200, 5, rows[i].shift);
        EXPECT_EQ(GetLong(cycle, GTCY_Active), rows[i].expected) << "row " << i;
        if (rows[i].inside) {
            ASSERT_EQ(site.reports.size(), 1u) << "row " << i;
            EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP) << "row " << i;
            EXPECT_EQ(site.reports[0].code, rows[i].expected) << "row " << i;
        } else {
            EXPECT_TRUE(site.reports.empty()) << "row " << i;
        }
    }
    nlohmann::json dump = Dump(cycle);
    EXPECT_EQ(dump["kind"], "cycle");
    EXPECT_EQ(dump["label"], "Colour");
    EXPECT_EQ(dump["labels"], nlohmann::json({"Red", "Green", "Blue"}));
    EXPECT_EQ(dump["active"], 0);

    const char *const two[] = {"Off", "On", nullptr};
    GT()->GT_SetGadgetAttrs(cycle, nullptr, nullptr, GTCY_Active, 2, TAG_DONE);
    GT()->GT_SetGadgetAttrs(cycle, nullptr, nullptr, GTCY_Labels, two, TAG_DONE);
    EXPECT_EQ(GetLong(cycle, GTCY_Active), 1) << "the active label is kept within new labels";
}

TEST_F(GadToolsTest, MxChoosesTheButtonPressed) {
    struct Gadget *mx = Make(MX_KIND, 17, 9, nullptr, GTMX_Labels, Colours, GTMX_Active, 0,
                             GTMX_Spacing, 4, TAG_DONE);
    // Each button is the font's 8 pixels and the spacing below the one before, and 9 high.
    EXPECT_EQ(mx->Height, 2 * (8 + 4) + 9);
    EXPECT_EQ(mx->Width, 17);
    struct Row {
        int y;
        int expected; // -1: no report
    };
    const Row rows[] = {{2 * 12 + 1, 2}, {10, -1}, {12, 1}, {0, 0}, {2 * 12 + 8, 2}};
    for (const Row &row : rows) {
        RecordingSite site;
        Click(mx, site, 5, row.y);
        if (row.expected < 0) {
            EXPECT_TRUE(site.reports.empty()) << "y " << row.y << " is between the buttons";
            continue;
        }
        ASSERT_EQ(site.reports.size(), 1u) << "y " << row.y;
        EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETDOWN);
        EXPECT_EQ(site.reports[0].code, row.expected);
        EXPECT_EQ(GetLong(mx, GTMX_Active), row.expected);
    }
    EXPECT_EQ(Dump(mx)["labels"], nlohmann::json({"Red", "Green", "Blue"}));

    struct Gadget *none = Make(MX_KIND, 17, 9, nullptr, GTMX_Active, 0, TAG_DONE);
    RecordingSite site;
    Click(none, site, 5, 5);
    EXPECT_TRUE(site.reports.empty()) << "no labels, no choice";
}

} // namespace
