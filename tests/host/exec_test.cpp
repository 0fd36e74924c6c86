// Tests of host/exec.cpp, exec as a library: the registry of the host's libraries, its counts
// of opens and interfaces, and the misuse it refuses.
#include "tests/host/exec/fixture.h"

#include <dos/dos.h>
#include <proto/exec.h>

#include <cstdlib>
#include <string>

namespace {

using exec_testing::ExecTest;

TEST_F(ExecTest, OpenLibraryHonoursTheVersionAndTheRegistryOverrides) {
    struct Row {
        const char *env;
        const char *name;
        ULONG version;
        bool opens;
    };
    const Row rows[] = {
        {"", "intuition.library", 50, true},
        {"", "intuition.library", 0, true},
        {"", "intuition.library", 999, false},
        {"", "no-such.library", 0, false},
        {"", "INTUITION.LIBRARY", 0, false},
        {"intuition.library=49", "intuition.library", 50, false},
        {"intuition.library=49", "intuition.library", 49, true},
        {"intuition.library=50", "intuition.library", 50, true},
        {"datatypes.library=missing", "datatypes.library", 0, false},
        {"datatypes.library=missing", "icon.library", 51, true},
        {"icon.library=40,datatypes.library=missing", "icon.library", 51, false},
        {"Picasso96API.library=0", "Picasso96API.library", 0, true},
        {"gadtools.library=nointerface", "gadtools.library", 50, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.env) + " / " + row.name + " " + std::to_string(row.version));
        setenv("AMIGA_HOST_LIBRARIES", row.env, 1);
        int before = host::OpenLibraryCount(row.name);
        Library *base = IExec->OpenLibrary(row.name, row.version);
        EXPECT_EQ(base != nullptr, row.opens);
        EXPECT_EQ(host::OpenLibraryCount(row.name), before + (row.opens ? 1 : 0));
        IExec->CloseLibrary(base);
        EXPECT_EQ(host::OpenLibraryCount(row.name), before);
    }
}

TEST_F(ExecTest, OpensAndInterfacesAreCountedUntilGivenBack) {
    Library *first = IExec->OpenLibrary("graphics.library", 48);
    Library *second = IExec->OpenLibrary("graphics.library", 48);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(host::OpenLibraryCount("graphics.library"), 2);

    Interface *iface = IExec->GetInterface(first, "main", 1, nullptr);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->Data.LibBase, first);
    EXPECT_STREQ(iface->Data.Name, "main");
    EXPECT_EQ(IExec->GetInterface(first, "main", 1, nullptr), iface);
    EXPECT_EQ(host::InterfaceCount("graphics.library"), 2);

    IExec->DropInterface(iface);
    IExec->DropInterface(iface);
    IExec->CloseLibrary(first);
    IExec->CloseLibrary(second);
    EXPECT_EQ(host::InterfaceCount("graphics.library"), 0);
    EXPECT_EQ(host::OpenLibraryCount("graphics.library"), 0);
}

TEST_F(ExecTest, GetInterfaceGivesOnlyTheMainInterfaceOfVersionOne) {
    Library *base = IExec->OpenLibrary("asl.library", 51);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(IExec->GetInterface(base, "main", 2, nullptr), nullptr);
    EXPECT_EQ(IExec->GetInterface(base, "private", 1, nullptr), nullptr);
    EXPECT_EQ(IExec->GetInterface(nullptr, "main", 1, nullptr), nullptr);
    setenv("AMIGA_HOST_LIBRARIES", "asl.library=nointerface", 1);
    EXPECT_EQ(IExec->GetInterface(base, "main", 1, nullptr), nullptr);
    EXPECT_EQ(host::InterfaceCount("asl.library"), 0);
    IExec->CloseLibrary(base);
}

TEST_F(ExecTest, TheStartUpCodeHoldsExecAndDos) {
    EXPECT_NE(SysBase, nullptr);
    EXPECT_EQ(host::OpenLibraryCount("exec.library"), 1);
    EXPECT_EQ(host::InterfaceCount("exec.library"), 1);
    EXPECT_EQ(reinterpret_cast<Interface *>(IExec)->Data.LibBase, SysBase);
}

TEST_F(ExecTest, MisuseOfTheRegistryAborts) {
    Library *base = IExec->OpenLibrary("icon.library", 0);
    ASSERT_NE(base, nullptr);
    IExec->CloseLibrary(base);
    EXPECT_DEATH(IExec->CloseLibrary(base), "not open");
    EXPECT_DEATH(IExec->GetInterface(base, "main", 1, nullptr), "not open");

    base = IExec->OpenLibrary("icon.library", 0);
    Interface *iface = IExec->GetInterface(base, "main", 1, nullptr);
    ASSERT_NE(iface, nullptr);
    IExec->DropInterface(iface);
    EXPECT_DEATH(IExec->DropInterface(iface), "not held");
    IExec->CloseLibrary(base);

    setenv("AMIGA_HOST_LIBRARIES", "icon.library=new", 1);
    EXPECT_DEATH(IExec->OpenLibrary("icon.library", 0), "AMIGA_HOST_LIBRARIES");
    setenv("AMIGA_HOST_LIBRARIES", "icon.libary=missing", 1);
    EXPECT_DEATH(IExec->OpenLibrary("icon.library", 0), "AMIGA_HOST_LIBRARIES");
}

} // namespace
