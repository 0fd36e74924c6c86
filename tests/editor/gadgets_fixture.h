// A fixture for the editor's unit tests that build its gadgets: the recording GadTools, a locked
// screen and the delay labels, all given back after each test.
#pragma once

#include "editor/editor.h"
#include "tests/support/recording_gadtools.h"
#include "toolkit/gadgets.h"

#include <gtest/gtest.h>

class EditorGadgetsTest : public testing::Test {
protected:
    void SetUp() override {
        recording_gadtools::Install();
        ClearGadgetLists();
        LockedScreen = &screen_;
        ASSERT_EQ(BuildDelayLabels(), 1);
    }
    void TearDown() override {
        ClearGadgetLists();
        LockedScreen = nullptr;
        FreeDelayLabels();
        recording_gadtools::Uninstall();
    }

    Screen screen_{};
    Window window_{};
};
