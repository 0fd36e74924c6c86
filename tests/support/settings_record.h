// Whole settings records compared field by field, for the tests that expect one and the reader's
// fuzzer: what differs, each field named with both values, or nothing when the records agree.
#pragma once

#include "settings/settings.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace testing_support {

struct SettingsNumber {
    const char *name;
    int32_t SettingsRecord::*field;
};

// Every field of the record besides the logo path, in the record's order.
/* clang-format off */
inline constexpr SettingsNumber SettingsNumbers[] = {
    {"openDelay",   &SettingsRecord::openDelay},
    {"closeDelay",  &SettingsRecord::closeDelay},
    {"stack",       &SettingsRecord::stack},
    {"barSize",     &SettingsRecord::barSize},
    {"time",        &SettingsRecord::time},
    {"memory",      &SettingsRecord::memory},
    {"showScreens", &SettingsRecord::showScreens},
    {"showIcons",   &SettingsRecord::showIcons},
    {"onlyIcons",   &SettingsRecord::onlyIcons},
    {"autoClose",   &SettingsRecord::autoClose},
    {"showQuit",    &SettingsRecord::showQuit},
};
/* clang-format on */
// A field added to the record without a row here makes it larger than the rows and the path.
static_assert(sizeof(SettingsRecord) ==
                  (sizeof(char *) + std::size(SettingsNumbers) * sizeof(int32_t) +
                   alignof(SettingsRecord) - 1) /
                      alignof(SettingsRecord) * alignof(SettingsRecord),
              "a row for every number of the record");

// The fields of actual that are not those of expected, one line each ("time: 0, expected 1");
// empty when they agree. The logo paths are compared as texts, NULL only equal to NULL.
inline std::string SettingsDifferences(const SettingsRecord &actual,
                                       const SettingsRecord &expected) {
    std::string differences;
    const bool sameLogo = actual.logoPath == nullptr || expected.logoPath == nullptr
                              ? actual.logoPath == expected.logoPath
                              : std::strcmp(actual.logoPath, expected.logoPath) == 0;
    if (!sameLogo) {
        auto shown = [](const char *path) {
            return path != nullptr ? '"' + std::string(path) + '"' : std::string("NULL");
        };
        differences +=
            "logoPath: " + shown(actual.logoPath) + ", expected " + shown(expected.logoPath) + "\n";
    }
    for (const SettingsNumber &number : SettingsNumbers) {
        if (actual.*number.field != expected.*number.field) {
            differences += std::string(number.name) + ": " + std::to_string(actual.*number.field) +
                           ", expected " + std::to_string(expected.*number.field) + "\n";
        }
    }
    return differences;
}

} // namespace testing_support
