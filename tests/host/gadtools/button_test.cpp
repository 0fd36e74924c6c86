// Tests of host/gadtools/button.cpp: the button and the checkbox answer a release inside only.
#include "tests/host/gadtools/fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gadtools_testing::GadToolsTest;
using gadtools_testing::GT;
using gadtools_testing::RecordingSite;

TEST_F(GadToolsTest, ButtonAndCheckboxAnswerAReleaseInsideOnly) {
    struct Gadget *button = Make(BUTTON_KIND, 80, 20, "Save", TAG_DONE);
    struct Gadget *box = Make(CHECKBOX_KIND, 40, 14, "Tick", GTCB_Scaled, TRUE, TAG_DONE);
    struct Gadget *small = Make(CHECKBOX_KIND, 40, 14, "Tick", TAG_DONE);
    EXPECT_EQ(box->Width, 40);
    EXPECT_EQ(small->Width, 26) << "an unscaled checkbox has the classic size";
    EXPECT_EQ(small->Height, 11);

    RecordingSite site;
    Click(button, site, 79, 19);
    Click(button, site, 80, 5);
    ASSERT_EQ(site.reports.size(), 1u);
    EXPECT_EQ(site.reports[0].idcmpClass, IDCMP_GADGETUP);
    EXPECT_EQ(Dump(button)["kind"], "button");

    site.reports.clear();
    EXPECT_EQ(Dump(box)["checked"], false);
    Click(box, site, 3, 3);
    EXPECT_EQ(GetLong(box, GTCB_Checked), 1);
    EXPECT_TRUE(box->Flags & GFLG_SELECTED) << "a checked box is a selected gadget";
    Click(box, site, -1, 3);
    Click(box, site, 3, 3);
    EXPECT_EQ(Dump(box)["checked"], false);
    ASSERT_EQ(site.reports.size(), 2u);
    EXPECT_EQ(site.reports[0].code, 1);
    EXPECT_EQ(site.reports[1].code, 0);
    EXPECT_FALSE(box->Flags & GFLG_SELECTED);
    GT()->GT_SetGadgetAttrs(box, nullptr, nullptr, GTCB_Checked, TRUE, TAG_DONE);
    EXPECT_EQ(Dump(box)["checked"], true);
    EXPECT_TRUE(box->Flags & GFLG_SELECTED);
    struct Gadget *born = Make(CHECKBOX_KIND, 40, 14, "Tick", GTCB_Checked, TRUE, TAG_DONE);
    EXPECT_TRUE(born->Flags & GFLG_SELECTED);
    born->Flags &= ~GFLG_SELECTED;
    EXPECT_EQ(GetLong(born, GTCB_Checked), 0) << "the flag is the state";
}

} // namespace
