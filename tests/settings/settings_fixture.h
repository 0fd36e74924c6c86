// A temporary host root with both settings directories, and Settings back at its start values
// before and after every test of the reader and the writer.
#pragma once

#include "settings/settings.h"
#include "tests/support/temp_root.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

// Settings as the program starts with it, taken before any test runs.
inline const SettingsRecord StartSettings = Settings;

inline void ResetSettings() {
    std::free(Settings.logoPath);
    Settings = StartSettings;
}

// A heap copy for Settings.logoPath, which Settings releases with free.
inline char *HeapText(const std::string &text) {
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    text.copy(copy, text.size());
    copy[text.size()] = '\0';
    return copy;
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }

    testing_support::TempRoot root;
};
