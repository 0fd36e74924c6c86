// Tests of host/intuition/dump.cpp: the screen as data, with its windows and classed gadgets.
#include "tests/host/intuition/fixture.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using intuition_testing::GadgetRouting;
using intuition_testing::IntuitionTest;

TEST_F(GadgetRouting, DumpListsClassedGadgetsInScreenCoordinates) {
    const nlohmann::json dump = host::DumpScreen();
    const nlohmann::json &gadgets = dump["windows"][0]["gadgets"];
    ASSERT_EQ(gadgets.size(), 3u);
    EXPECT_EQ(gadgets[1], (nlohmann::json{{"id", 2},
                                          {"left", X(10)},
                                          {"top", Y(40)},
                                          {"width", 40},
                                          {"height", 20},
                                          {"disabled", false},
                                          {"kind", "test"}}));
}

TEST_F(IntuitionTest, DumpGivesLatinOneTextsAsUtf8) {
    // "Grüße" in the screen's Latin-1.
    ASSERT_NE(Open(0, 20, 200, 100, WFLG_DRAGBAR, 0,
                   "Gr\xfc\xdf"
                   "e"),
              nullptr);
    const nlohmann::json dump = host::DumpScreen();
    EXPECT_EQ(dump["windows"][0]["title"], "Gr\xc3\xbc\xc3\x9f"
                                           "e");
    EXPECT_NO_THROW(dump.dump());
}

} // namespace
