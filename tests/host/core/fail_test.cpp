// Tests of host/core/fail.cpp: which counted calls of an operation AMIGA_HOST_FAIL makes fail,
// that the count is the run's, and that asking whether a failure is listed counts no call.
#include "host/core/fail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The calls of one operation, in turn: true for each that fails.
std::vector<bool> Calls(const char *name, int count) {
    std::vector<bool> failed;
    for (int i = 0; i < count; ++i) {
        failed.push_back(host::ShouldFail(name));
    }
    return failed;
}

class InjectedFailureTest : public testing::Test {
protected:
    void TearDown() override { unsetenv("AMIGA_HOST_FAIL"); }
};

// The counts are never reset, so each row takes an operation no other row calls.
TEST_F(InjectedFailureTest, EachListingFailsTheCallsItNames) {
    const struct {
        const char *name;
        const char *setting;
        std::vector<bool> failed; // of the first five calls
    } rows[] = {
        {"OpenWindow", "OpenWindow", {true, true, true, true, true}},
        {"CreateGadget", "CreateGadget:2,CreateGadget:4", {false, true, false, true, false}},
        {"GetVisualInfo", "", {false, false, false, false, false}},
        {"AllocAslRequest", "OpenWindow,Fsync:1", {false, false, false, false, false}},
        {"DiskFull", "DiskFull:1,DiskFull", {true, true, true, true, true}},
        {"Fsync", "Fsync:3,Fsync:3", {false, false, true, false, false}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " with AMIGA_HOST_FAIL=" + row.setting);
        setenv("AMIGA_HOST_FAIL", row.setting, 1);
        EXPECT_EQ(Calls(row.name, 5), row.failed);
    }
}

// The setting is read at every call, but the Nth call is the Nth of the run.
TEST_F(InjectedFailureTest, ACountNamesTheNthCallOfTheRunEvenWhenListedLater) {
    EXPECT_EQ(Calls("Rename", 2), (std::vector<bool>{false, false}));
    setenv("AMIGA_HOST_FAIL", "Rename:3", 1);
    EXPECT_EQ(Calls("Rename", 2), (std::vector<bool>{true, false}));
    setenv("AMIGA_HOST_FAIL", "Rename:2", 1);
    EXPECT_EQ(Calls("Rename", 1), (std::vector<bool>{false})) << "the second call is past";
}

TEST_F(InjectedFailureTest, AskingWhetherAFailureIsListedCountsNoCall) {
    setenv("AMIGA_HOST_FAIL", "Crash:2", 1);
    EXPECT_TRUE(host::FailureListed("Crash"));
    EXPECT_TRUE(host::FailureListed("Crash"));
    EXPECT_FALSE(host::FailureListed("Rename"));
    EXPECT_EQ(Calls("Crash", 3), (std::vector<bool>{false, true, false}));
}

TEST_F(InjectedFailureTest, AnOperationNoSettingCanNameIsAProgrammerError) {
    EXPECT_DEATH(host::ShouldFail("Nonsense"), "a failure that AMIGA_HOST_FAIL cannot name");
    EXPECT_DEATH(host::FailureListed("openwindow"), "a failure that AMIGA_HOST_FAIL cannot name");
}

} // namespace
