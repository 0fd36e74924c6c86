// Tests of host/gadtools/read_only.cpp: what the number and text gadgets show, and their border.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::Entries;
using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

TEST_F(GadToolsTest, NumberAndTextShowWhatTheyAreGiven) {
    struct Gadget *number = Make(NUMBER_KIND, 80, 14, "Pi", GTNM_Number, 314159, TAG_DONE);
    struct Gadget *empty = Make(TEXT_KIND, 80, 14, "Title", TAG_DONE);
    EXPECT_EQ(Dump(number), nlohmann::json({{"kind", "number"},
                                            {"label", "Pi"},
                                            {"labelPlace", "left"},
                                            {"number", 314159},
                                            {"border", false}}));
    EXPECT_EQ(Dump(empty)["text"], "");
    EXPECT_EQ(Dump(empty)["kind"], "text");
    GT()->GT_SetGadgetAttrs(number, nullptr, nullptr, GTNM_Number, -3, TAG_DONE);
    EXPECT_EQ(GetLong(number, GTNM_Number), -3);
}

TEST_F(GadToolsTest, ANumberIsBorderedAndASelectionShownOnlyOnRequest) {
    Entries entries(3);
    const struct {
        const char *name;
        struct Gadget *gadget;
        int x, y; // relative to the gadget
        bool lit; // drawn in another pen than the background
    } rows[] = {
        {"a number without GTNM_Border", Make(NUMBER_KIND, 80, 14, "", GTNM_Number, 1, TAG_DONE), 0,
         0, false},
        {"a number with GTNM_Border",
         Make(NUMBER_KIND, 80, 14, "", GTNM_Number, 1, GTNM_Border, TRUE, TAG_DONE), 0, 0, true},
        {"a selection without GTLV_ShowSelected",
         Make(LISTVIEW_KIND, 120, 40, "", GTLV_Labels, &entries.list, GTLV_Selected, 0, TAG_DONE),
         90, 4, false},
        {"a selection with GTLV_ShowSelected",
         Make(LISTVIEW_KIND, 120, 40, "", GTLV_Labels, &entries.list, GTLV_Selected, 0,
              GTLV_ShowSelected, 0, TAG_DONE),
         90, 4, true},
    };
    for (const auto &row : rows) {
        const std::vector<uint8_t> pens = Pens(row.gadget);
        const uint8_t pen =
            pens[size_t(row.gadget->TopEdge + row.y) * 320 + row.gadget->LeftEdge + row.x];
        EXPECT_EQ(pen != host::BackgroundPen, row.lit) << row.name;
    }
    // The selection is kept all the same, and a click changes it.
    struct Gadget *unshown = rows[2].gadget;
    RecordingSite site;
    Click(unshown, site, 20, 2 + 8 + 4);
    EXPECT_EQ(GetLong(unshown, GTLV_Selected), 1);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].code, 1);
}

} // namespace
