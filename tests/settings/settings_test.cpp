// The start values of the settings record and the label lookup of the choices.
#include "settings/settings.h"
#include "tests/support/settings_record.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(SettingsRecord, HoldsItsStartValuesBeforeAnyReading) {
    const SettingsRecord expected = {.logoPath = nullptr,
                                     .openDelay = 0,
                                     .closeDelay = 0,
                                     .stack = 30000,
                                     .barSize = 0,
                                     .time = 1,
                                     .memory = 1,
                                     .showScreens = 1,
                                     .showIcons = 0,
                                     .onlyIcons = 1,
                                     .autoClose = 1,
                                     .showQuit = 1};
    EXPECT_EQ(testing_support::SettingsDifferences(Settings, expected), "");
}

TEST(ChoiceLabels, AreSpelledAsTheGadgetsShowThem) {
    struct Case {
        const char *const *labels;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {OffOnLabels, {"Off", "On"}},
        {BarSizeLabels, {"Large", "Small"}},
        {MemoryLabels, {"Off", "Classic", "RGB"}},
        {OnlyIconsLabels, {"All files", "Only Icons"}},
        {AutoCloseLabels, {"Never", "When you select"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> labels;
        for (const char *const *label = c.labels; *label != nullptr; ++label) {
            labels.emplace_back(*label);
        }
        EXPECT_EQ(labels, c.expected);
    }
}

TEST(LabelIndex, MatchesWholeLabelsIgnoringTheCaseOfAsciiLetters) {
    static const char *const NoLabels[] = {nullptr};
    struct Case {
        const char *const *labels;
        const char *text;
        int32_t expected;
    };
    const Case cases[] = {
        {OffOnLabels, "On", 1},
        {OffOnLabels, "on", 1},
        {OffOnLabels, "ON", 1},
        {OffOnLabels, "oFF", 0},
        {OffOnLabels, "1", 0},
        {OffOnLabels, " On", 0},
        {OffOnLabels, "On ", 0},
        {OffOnLabels, "O", 0},
        {OffOnLabels, "Onn", 0},
        {OffOnLabels, "", 0},
        {OffOnLabels, "On\r", 0},
        {MemoryLabels, "rgb", 2},
        {MemoryLabels, "CLASSIC", 1},
        {MemoryLabels, "Classic ", 0},
        {AutoCloseLabels, "when you select", 1},
        {AutoCloseLabels, "WHEN YOU SELECT", 1},
        {AutoCloseLabels, "when_you select", 0},
        {OnlyIconsLabels, "only icons", 1},
        {OnlyIconsLabels, "ALL FILES", 0},
        {BarSizeLabels, "small", 1},
        {BarSizeLabels, "SMALL", 1},
        // Only A to Z fold, whatever the locale: a Latin-1 capital stays itself.
        {BarSizeLabels, "Sm\xc1ll", 0},
        {NoLabels, "On", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LabelIndex(c.labels, c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

} // namespace
