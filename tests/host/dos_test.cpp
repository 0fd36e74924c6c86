// Tests of the host's dos: locks through the volume mapping, Delay and Printf's place in the
// standard output stream.
#include "host/core/clock.h"
#include "host/dos.h"
#include "tests/support/temp_root.h"

#include <proto/dos.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(DosTest, LockGivesAHandleOnlyForAnExistingFileOrDrawer) {
    testing_support::TempRoot root;
    testing_support::TempRoot::Write(root.livePrefs(), "Time=On\n");
    struct Row {
        const char *name;
        bool locks;
    };
    const Row rows[] = {
        {"ENV:Brindmark/BrindmarkSetup.prefs", true},
        {"ENV:Brindmark", true},
        {"ENV:Brindmark/", true},
        {"ENV:", true},
        {"env:brindmark/brindmarksetup.prefs", true},
        {"ENV:Brindmark/Missing.prefs", false},
        {"ENV:Missing/BrindmarkSetup.prefs", false},
        {"NOSUCHVOLUME:Brindmark", false},
        {"ENV:/ENVARC/Brindmark", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int held = host::LockCount();
        BPTR lock = IDOS->Lock(row.name, ACCESS_READ);
        EXPECT_EQ(lock != ZERO, row.locks);
        EXPECT_EQ(host::LockCount(), held + (row.locks ? 1 : 0));
        IDOS->UnLock(lock);
        EXPECT_EQ(host::LockCount(), held);
    }
}

TEST(DosTest, TwoLocksOnOneFileAreTwoHandles) {
    testing_support::TempRoot root;
    BPTR first = IDOS->Lock("ENVARC:Brindmark", ACCESS_READ);
    BPTR second = IDOS->Lock("ENVARC:Brindmark", ACCESS_READ);
    ASSERT_NE(first, ZERO);
    ASSERT_NE(second, ZERO);
    EXPECT_NE(first, second);
    IDOS->UnLock(first);
    IDOS->UnLock(second);
    EXPECT_DEATH(IDOS->UnLock(second), "UnLock");
}

TEST(DosTest, DelayAdvancesTheVirtualClockByItsTicks) {
    host::SetVirtualClock(true);
    uint64_t before = host::ElapsedMicros();
    IDOS->Delay(1);
    EXPECT_EQ(host::ElapsedMicros() - before, 20000u);
    IDOS->Delay(50);
    EXPECT_EQ(host::ElapsedMicros() - before, 1020000u);
    host::SetVirtualClock(false);
}

// Runs body in a child whose standard output is a pipe (so fully buffered) and returns what
// it wrote.
std::string OutputOfChild(void (*body)()) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        body();
        std::exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return text;
}

TEST(DosTest, PrintfKeepsItsPlaceAmongPrintfOutput) {
    std::string text = OutputOfChild([] {
        std::printf("one ");
        LONG written = IDOS->Printf("%s %i ", "two", 2);
        std::printf("three[%d]\n", static_cast<int>(written));
        IDOS->Printf("Close interface %i\n", 4);
    });
    EXPECT_EQ(text, "one two 2 three[6]\nClose interface 4\n");
}

} // namespace
