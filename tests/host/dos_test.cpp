// Tests of the host's dos: locks through the volume mapping, their copies, the process's current
// drawer, Delay, Printf's place in the standard output stream, and the formats Printf takes and
// refuses as the platform's would.
#include "host/core/clock.h"
#include "host/dos.h"
#include "tests/support/temp_root.h"

#include <dos/dosextens.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// A lock names what a volume's rules find: a name in the platform's spelling, a link followed
// while it stays in its volume; one that leads out locks nothing.
TEST(DosTest, LockFindsNamesAndLinksByTheVolumesRules) {
    testing_support::TempRoot root;
    const std::filesystem::path drawer = root.path() / "ENV" / "Brindmark";
    std::filesystem::create_directory(drawer / "\xc3\x86r\xc3\xb8");
    testing_support::TempRoot::Write(drawer / "Gr\xc3\xbc\xc3\x9f"
                                              "e.png",
                                     "png");
    std::filesystem::create_symlink("Gr\xc3\xbc\xc3\x9f"
                                    "e.png",
                                    drawer / "Inside");
    std::filesystem::create_symlink(root.path() / "ENVARC" / "Brindmark", drawer / "Out");
    std::filesystem::create_symlink("Missing", drawer / "Dangling");
    const std::string hostPath = (drawer / "Gr\xc3\xbc\xc3\x9f"
                                           "e.png")
                                     .string();
    struct Row {
        const char *name;
        bool locks;
    } const rows[] = {
        {"ENV:Brindmark/\xc6r\xf8", true},
        {"ENV:Brindmark/\xe6R\xd8", true},
        {"ENV:Brindmark/Gr\xfc\xdf"
         "e.png",
         true},
        {"ENV:Brindmark/Gr\xc3\xbc\xc3\x9f"
         "e.png",
         false}, // the disk's bytes are no name here
        {"ENV:Brindmark/Inside", true},
        {"ENV:Brindmark/Out", false},
        {"ENV:Brindmark/Dangling", false},
        {hostPath.c_str(), true}, // a host path as it stands
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        BPTR lock = IDOS->Lock(row.name, ACCESS_READ);
        EXPECT_EQ(lock != ZERO, row.locks);
        IDOS->UnLock(lock);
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

TEST(DosTest, DupLockCopiesASharedLockOnly) {
    testing_support::TempRoot root;
    BPTR shared = IDOS->Lock("ENVARC:Brindmark", SHARED_LOCK);
    BPTR exclusive = IDOS->Lock("ENV:Brindmark", EXCLUSIVE_LOCK);
    const int held = host::LockCount();
    BPTR copy = IDOS->DupLock(shared);
    ASSERT_NE(copy, ZERO);
    EXPECT_NE(copy, shared);
    EXPECT_EQ(host::LockCount(), held + 1);
    EXPECT_EQ(IDOS->DupLock(exclusive), ZERO);
    EXPECT_EQ(IDOS->DupLock(ZERO), ZERO) << "the boot volume's root stays ZERO";
    IDOS->UnLock(shared);
    EXPECT_TRUE(host::IsLockHeld(copy)) << "a copy outlives its original";
    IDOS->UnLock(copy);
    IDOS->UnLock(exclusive);
    EXPECT_FALSE(host::IsLockHeld(copy));
    EXPECT_DEATH(IDOS->DupLock(copy), "DupLock");
}

// The current drawer is the process's, and the host's working directory, where a name without
// a volume is found; a lock taken by such a name keeps standing for what it named.
TEST(DosTest, SetCurrentDirMovesTheProcessAndTheHostIntoTheDrawer) {
    testing_support::TempRoot root;
    const std::filesystem::path started = std::filesystem::current_path();
    auto *process = reinterpret_cast<Process *>(IExec->FindTask(nullptr));
    testing_support::TempRoot::Write(root.path() / "ENV" / "Brindmark" / "here.txt", "x");
    BPTR drawer = IDOS->Lock("ENV:Brindmark", SHARED_LOCK);
    std::filesystem::current_path(root.path());
    BPTR byHostPath = IDOS->Lock("ENVARC", SHARED_LOCK);

    EXPECT_EQ(IDOS->SetCurrentDir(drawer), ZERO);
    EXPECT_EQ(process->pr_CurrentDir, drawer);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(),
                                            root.path() / "ENV" / "Brindmark"));
    BPTR found = IDOS->Lock("here.txt", SHARED_LOCK);
    EXPECT_NE(found, ZERO);
    EXPECT_EQ(IDOS->SetCurrentDir(byHostPath), drawer);
    EXPECT_TRUE(
        std::filesystem::equivalent(std::filesystem::current_path(), root.path() / "ENVARC"));
    EXPECT_EQ(IDOS->SetCurrentDir(ZERO), byHostPath);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), root.path()))
        << "ZERO is where the process was when it first changed its current drawer";
    EXPECT_DEATH(IDOS->SetCurrentDir(found + 1), "SetCurrentDir");
    for (BPTR lock : {drawer, byHostPath, found}) {
        IDOS->UnLock(lock);
    }
    std::filesystem::current_path(started);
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
        LONG written = IDOS->Printf("%s %ld ", "two", LONG{2});
        std::printf("three[%d]\n", static_cast<int>(written));
        IDOS->Printf("Close interface %ld\n", LONG{4});
    });
    EXPECT_EQ(text, "one two 2 three[6]\nClose interface 4\n");
}

struct PrintfRow {
    const char *what;
    std::function<LONG()> print;
    const char *expected; // what the platform prints, or for a refused format its error
};

// What the platform's formatter takes: a number with "l" as a 32-bit LONG, a text, a character
// with "l", flags, widths and a limit on a text.
TEST(DosTest, PrintfFormatsWhatThePlatformTakesAsItPrintsIt) {
    const PrintfRow rows[] = {
        {"the close trace", [] { return IDOS->Printf("Close interface %ld\n", LONG{8}); },
         "Close interface 8\n"},
        {"a negative LONG", [] { return IDOS->Printf("%ld", LONG{-70000}); }, "-70000"},
        {"the smallest LONG", [] { return IDOS->Printf("%ld", LONG{INT32_MIN}); }, "-2147483648"},
        {"unsigned, all 32 bits", [] { return IDOS->Printf("%lu", LONG{-1}); }, "4294967295"},
        {"hexadecimal", [] { return IDOS->Printf("%lx", LONG{0x1234abcd}); }, "1234abcd"},
        {"padded with zeros", [] { return IDOS->Printf("%08lx", LONG{0xbeef}); }, "0000beef"},
        {"a width", [] { return IDOS->Printf("[%5ld]", LONG{42}); }, "[   42]"},
        {"left-justified", [] { return IDOS->Printf("[%-5ld]", LONG{42}); }, "[42   ]"},
        {"a character", [] { return IDOS->Printf("%lc", LONG{'A'}); }, "A"},
        {"a text", [] { return IDOS->Printf("%s", "ENV:"); }, "ENV:"},
        {"a text cut by its limit", [] { return IDOS->Printf("[%.3s]", "abcdef"); }, "[abc]"},
        {"a text in a width", [] { return IDOS->Printf("[%-6s]", "ab"); }, "[ab    ]"},
        {"no text", [] { return IDOS->Printf("[%s]", static_cast<const char *>(nullptr)); }, "[]"},
        {"a percent sign", [] { return IDOS->Printf("100%%"); }, "100%"},
        {"arguments in turn",
         [] { return IDOS->Printf("%s=%ld (%lx)", "Stack", LONG{4096}, LONG{4096}); },
         "Stack=4096 (1000)"},
    };
    for (const PrintfRow &row : rows) {
        SCOPED_TRACE(row.what);
        testing::internal::CaptureStdout();
        const LONG written = row.print();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, row.expected);
        EXPECT_EQ(written, static_cast<LONG>(printed.size()));
    }
}

// What it would misread (a number without "l" is 16 bits there, while every argument is 32) or
// does not know ends the program as a programmer error, naming the directive.
TEST(DosTest, PrintfRefusesWhatThePlatformWouldPrintWrongOrNotAtAll) {
    const PrintfRow rows[] = {
        {"%i", [] { return IDOS->Printf("Close interface %i\n", LONG{0}); },
         "\"%i\": the platform has no %i"},
        // With "l" too: C's %li is no directive of the platform's.
        {"%li", [] { return IDOS->Printf("Close interface %li\n", LONG{0}); },
         "\"%li\": the platform has no %i"},
        {"%-8li", [] { return IDOS->Printf("[%-8li]", LONG{7}); },
         "\"%-8li\": the platform has no %i"},
        {"%d", [] { return IDOS->Printf("%d", LONG{1}); }, "\"%d\": a number without \"l\""},
        {"%u", [] { return IDOS->Printf("%u", LONG{1}); }, "\"%u\": a number without \"l\""},
        {"%x", [] { return IDOS->Printf("%x", LONG{1}); }, "\"%x\": a number without \"l\""},
        {"%c", [] { return IDOS->Printf("%c", LONG{'A'}); }, "\"%c\": a number without \"l\""},
        {"a width without l", [] { return IDOS->Printf("%08x", LONG{1}); },
         "\"%08x\": a number without \"l\""},
        {"%lX", [] { return IDOS->Printf("%lX", LONG{1}); }, "\"%lX\": the platform has no %X"},
        {"a limit on a number", [] { return IDOS->Printf("%.3ld", LONG{1}); },
         "\"%.3ld\": a limit"},
        {"%b", [] { return IDOS->Printf("%b", LONG{0}); }, "\"%b\": %b takes a BCPL string"},
        {"%p", [] { return IDOS->Printf("%p", LONG{0}); }, "\"%p\": no conversion"},
        {"%f", [] { return IDOS->Printf("%f", LONG{0}); }, "\"%f\": no conversion"},
        {"an end inside a directive", [] { return IDOS->Printf("50%"); },
         "\"%\": the format ends inside a directive"},
        {"an end after l", [] { return IDOS->Printf("%l"); },
         "\"%l\": the format ends inside a directive"},
    };
    for (const PrintfRow &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_DEATH(row.print(), row.expected);
    }
}

} // namespace
