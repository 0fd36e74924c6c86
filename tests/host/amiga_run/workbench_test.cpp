// Tests of a start from the Workbench: amiga-run --workbench reads the program's icon and starts
// it as a process with the icon's stack, no shell, its drawer as its current drawer and the
// start-up message in its port, and, once it has ended, names what did not come back.
#include "host/icon/icon_file.h"
#include "tests/host/amiga_run/elf_image.h"
#include "tests/host/amiga_run/test_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using amiga_run_test::Environment;
using testing_support::ProcessResult;
using testing_support::TempRoot;
namespace fs = std::filesystem;

host::icon::IconFile Icon(UBYTE type, LONG stackSize = 0, std::vector<std::string> toolTypes = {}) {
    host::icon::IconFile icon;
    icon.type = type;
    icon.stackSize = stackSize;
    if (!toolTypes.empty()) {
        icon.toolTypes = std::move(toolTypes);
    }
    return icon;
}

void WriteIcon(const fs::path &program, const host::icon::IconFile &icon) {
    std::optional<std::vector<uint8_t>> bytes = host::icon::WriteIconFile(icon);
    ASSERT_TRUE(bytes.has_value());
    TempRoot::Write(program.string() + ".info", std::string(bytes->begin(), bytes->end()));
}

// The program file as name in a drawer of its own inside the root, its icon beside it when given.
fs::path PlaceInDrawer(const TempRoot &root, const std::string &file, const std::string &name,
                       const std::optional<host::icon::IconFile> &icon) {
    const fs::path drawer = root.path() / "Drawer";
    fs::create_directories(drawer);
    TempRoot::Write(drawer / name, file);
    fs::permissions(drawer / name, fs::perms::owner_exec, fs::perm_options::add);
    if (icon) {
        WriteIcon(drawer / name, *icon);
    }
    return drawer / name;
}

ProcessResult StartFromIcon(const fs::path &program, Environment environment = {}) {
    environment.emplace_back("AMIGA_HOST_DISPLAY", "headless");
    return testing_support::RunProcess({AMIGA_RUN, "--workbench", program.string()}, environment);
}

// A test program of programs/ as Tool in a drawer, with its icon.
fs::path PlaceTestProgram(const TempRoot &root, const std::string &name,
                          const host::icon::IconFile &icon) {
    return PlaceInDrawer(root, TempRoot::Read(amiga_run_test::TestProgram(name)), "Tool", icon);
}

// A program of one instruction and a return, which takes no start-up message.
std::string ReturnsAtOnce() {
    elf_image::Program program;
    program.segments = {{elf_image::LinkAddress, {0x3860002A, 0x4E800020}}}; // li r3,42; blr
    return elf_image::Build(program);
}

TEST(WorkbenchTest, TheProgramGetsNoShellButTheMessageInItsPortAndItsDrawer) {
    TempRoot root;
    host::icon::IconFile icon = Icon(WBTOOL, 100000);
    icon.toolWindow = "CON:0/0/320/100/Tool";
    ProcessResult run = StartFromIcon(PlaceTestProgram(root, "workbench", icon));
    EXPECT_EQ(run.out, "a stack of 100000 bytes, the one in use\n"
                       "from the Workbench: pr_CLI ZERO, 1 argument, Tool\n"
                       "sent to the process's port, to be replied to a port\n"
                       "tool window CON:0/0/320/100/Tool\n"
                       "current drawer a lock of its own, itself found there\n"
                       "ends: as it should\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

// dos.library raises every process's stack to its least, a start from the shell's too.
TEST(WorkbenchTest, TheStackIsTheIconsButNeverLessThanDosGives) {
    const struct {
        LONG icon;
        const char *line;
    } rows[] = {
        {100000, "a stack of 100000 bytes, the one in use\n"},
        {32772, "a stack of 32772 bytes, the one in use\n"},
        {32768, "a stack of 32768 bytes, the one in use\n"},
        {4096, "a stack of 32768 bytes, the one in use\n"},
        {0, "a stack of 32768 bytes, the one in use\n"},
        {-65536, "a stack of 32768 bytes, the one in use\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.icon);
        TempRoot root;
        ProcessResult run =
            StartFromIcon(PlaceTestProgram(root, "workbench", Icon(WBTOOL, row.icon)));
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), row.line);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
    }
    TempRoot root;
    ProcessResult run = amiga_run_test::RunTestProgram("workbench", {"a", "b"});
    EXPECT_EQ(run.out,
              "a stack of 32768 bytes, the one in use\nfrom a shell: pr_CLI set, 2 words\n");
    EXPECT_EQ(run.exitStatus, 0);
}

// The Workbench unloads the program and frees the locks once it has the reply: a program that
// gave back a lock it was lent, kept another in its place, or never replied is named for it.
TEST(WorkbenchTest, WhatDidNotComeBackIsNamedInOneLine) {
    const struct {
        std::string file;
        std::vector<std::string> toolTypes;
        std::string fault;
    } rows[] = {
        {"workbench",
         {"DO=unlock"},
         "it unlocked the lock on its drawer that the start-up message lends it"},
        {"workbench",
         {"DO=wander"},
         "it ended in another current drawer than the one it was started in"},
        {"", {}, "it did not reply its start-up message, so the Workbench could never unload it"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        TempRoot root;
        const host::icon::IconFile icon = Icon(WBTOOL, 0, row.toolTypes);
        const fs::path program = row.file.empty()
                                     ? PlaceInDrawer(root, ReturnsAtOnce(), "Tool", icon)
                                     : PlaceTestProgram(root, row.file, icon);
        ProcessResult run = StartFromIcon(program);
        EXPECT_EQ(run.err, "amiga-run: " + program.string() +
                               ", started from the Workbench: " + row.fault + "\n");
        EXPECT_EQ(run.exitStatus, 20);
    }
}

// Nothing of the program runs: it would end with 42.
TEST(WorkbenchTest, WithoutAToolsIconThereIsNothingToStart) {
    const struct {
        const char *what;
        std::optional<host::icon::IconFile> icon;
        std::string damage; // in place of the icon
        std::string why;    // after "PROGRAM.info"
    } rows[] = {
        {"no icon", std::nullopt, "", ""},
        {"a text", std::nullopt, "Stack=4096\n", " is no icon to start it from"},
        {"a drawer's", Icon(WBDRAWER), "", " is a drawer's icon, not a tool's, to start it from"},
        {"a project's", Icon(WBPROJECT), "",
         " is a project's icon, not a tool's, to start it from"},
        {"a disk's", Icon(WBDISK), "", " is a disk's icon, not a tool's, to start it from"},
        {"the trashcan's", Icon(WBGARBAGE), "",
         " is the trashcan's icon, not a tool's, to start it from"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        const fs::path program = PlaceInDrawer(root, ReturnsAtOnce(), "Tool", row.icon);
        if (!row.damage.empty()) {
            TempRoot::Write(program.string() + ".info", row.damage);
        }
        ProcessResult run = StartFromIcon(program);
        const std::string file = program.string() + ".info";
        EXPECT_EQ(run.err, "amiga-run: " + program.string() + ": " +
                               (row.why.empty() ? "there is no icon " + file + " to start it from"
                                                : file + row.why) +
                               "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.exitStatus, 2);
    }
}

// The Workbench reads the icon and lends the locks with its own icon.library and dos.library,
// which a setting that takes them from the program leaves as they are.
TEST(WorkbenchTest, TheWorkbenchsOwnLibrariesAreThereWhateverTheProgramIsOffered) {
    TempRoot root;
    ProcessResult run =
        StartFromIcon(PlaceTestProgram(root, "arguments", Icon(WBTOOL)),
                      {{"AMIGA_HOST_LIBRARIES", "dos.library=missing,icon.library=missing"}});
    EXPECT_EQ(run.err.find("amiga-run"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("exec: OpenLibrary of dos.library gives NULL"), std::string::npos);
    EXPECT_EQ(run.out, "") << "argc is 0";
    EXPECT_EQ(run.exitStatus, 0);
}

// What the program writes goes to the console its __stdiowin names, which amiga-run's standard
// output stands for; a program started from the shell writes to the shell's, and names none.
TEST(WorkbenchTest, TheStartUpIsGivenTheConsoleTheProgramNames) {
    TempRoot root;
    const Environment trace = {{"AMIGA_HOST_TRACE", "calls"}};
    ProcessResult workbench =
        StartFromIcon(PlaceTestProgram(root, "workbench", Icon(WBTOOL)), trace);
    EXPECT_NE(workbench.err.find("amiga-run: newlib.library Startup(3407892, \"\", 0, 0x"),
              std::string::npos)
        << workbench.err;
    EXPECT_NE(workbench.err.find(", \"CON://///AUTO/CLOSE/WAIT\") = 0\n"), std::string::npos)
        << workbench.err;
    EXPECT_NE(workbench.out.find("ends: as it should\n"), std::string::npos);
    ProcessResult shell = amiga_run_test::RunTestProgram("arguments", {}, trace);
    EXPECT_NE(shell.err.find(", NULL) = 0\n"), std::string::npos) << shell.err;
}

// The program's current drawer is the host's working directory, and a host path a setting names
// still means it from where amiga-run was started.
TEST(WorkbenchTest, TheSettingsHostPathsMeanWhatTheyMeantWhereAmigaRunStarted) {
    TempRoot root;
    const fs::path program = PlaceTestProgram(root, "files", Icon(WBTOOL));
    const fs::path here = fs::current_path();
    fs::current_path(root.path());
    ProcessResult run = StartFromIcon(program, {{"AMIGA_HOST_ROOT", "."}});
    fs::current_path(here);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "written: error 0, closed 0\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 0);
}

} // namespace
