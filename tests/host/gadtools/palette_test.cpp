// Tests of host/gadtools/palette.cpp: the colours a palette offers and the one chosen.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

TEST_F(GadToolsTest, PaletteOffersTwoToTheDepthColours) {
    struct Row {
        LONG depth;
        int colours;
    };
    const Row rows[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}};
    for (const Row &row : rows) {
        struct Gadget *palette = Make(PALETTE_KIND, 128, 40, "Pen", GTPA_Depth, row.depth,
                                      GTPA_Color, 0, GTPA_IndicatorHeight, 15, TAG_DONE);
        RecordingSite site;
        // The bottom right corner of the grid is the last colour.
        Click(palette, site, 126, 38);
        ASSERT_EQ(site.reports.size(), 1u) << "depth " << row.depth;
        EXPECT_EQ(site.reports[0].code, row.colours - 1) << "depth " << row.depth;
        Click(palette, site, 2, 20);
        EXPECT_EQ(GetLong(palette, GTPA_Color), 0) << "depth " << row.depth;
    }
    struct Gadget *offset = Make(PALETTE_KIND, 128, 40, "Pen", GTPA_Depth, 1, GTPA_ColorOffset, 4,
                                 GTPA_Color, 5, TAG_DONE);
    EXPECT_EQ(Dump(offset)["color"], 5);
    RecordingSite site;
    Click(offset, site, 2, 2);
    EXPECT_EQ(GetLong(offset, GTPA_Color), 4) << "the first colour is the offset's pen";

    // A colour table names the pen of each colour, and stays the caller's.
    UBYTE table[] = {7, 3, 9, 12};
    struct Gadget *tabled = Make(PALETTE_KIND, 128, 40, "Pen", GTPA_Depth, 2, GTPA_ColorTable,
                                 table, GTPA_Color, 9, TAG_DONE);
    EXPECT_EQ(Dump(tabled)["color"], 9);
    site.reports.clear();
    Click(tabled, site, 126, 38);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].code, 12);
    table[0] = 5;
    Click(tabled, site, 2, 2);
    EXPECT_EQ(GetLong(tabled, GTPA_Color), 5);
    const UBYTE *answer = nullptr;
    GT()->GT_GetGadgetAttrs(tabled, nullptr, nullptr, GTPA_ColorTable, &answer, TAG_DONE);
    EXPECT_EQ(answer, table);
}

} // namespace
