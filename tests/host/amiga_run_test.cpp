// Tests of the amiga-run command on small executables made here, a few instructions each: what it
// refuses to load or to be asked, how it enters the program and hands back its result, and the
// crossing of an interface call into the host and back.
#include "tests/host/amiga_run/elf_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using elf_image::Put;
using testing_support::TempRoot;

// An executable whose one segment holds the code, entered at its start; the code needs no
// relocation, wherever it lies.
std::string Executable(const std::vector<uint32_t> &code) {
    elf_image::Program program;
    program.segments = {{elf_image::LinkAddress, code}};
    return elf_image::Build(program);
}

testing_support::ProcessResult RunLoaded(const TempRoot &root, const std::string &file,
                                         const std::vector<std::string> &arguments = {}) {
    const std::string path = (root.path() / "program").string();
    TempRoot::Write(path, file);
    std::vector<std::string> command = {AMIGA_RUN, path};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing_support::RunProcess(command);
}

// A refusal is one line on the error output, naming the program, and status 2.
void ExpectRefused(const testing_support::ProcessResult &run, const std::string &path) {
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err.rfind("amiga-run: " + path + ": ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.out, "");
}

// The instructions the programs are made of.
constexpr uint32_t Return = 0x4E800020;            // blr
constexpr uint32_t ReturnLength = 0x7C832378;      // mr r3,r4
constexpr uint32_t LoadExecInterface = 0x80650278; // lwz r3,632(r5): the exec base's interface

TEST(AmigaRunTest, RefusesWhatIsNoExecutableOfTheCpuWithOneLine) {
    const struct {
        const char *what;
        size_t at;
        uint32_t value;
        int bytes;
    } rows[] = {
        {"not ELF at all", 0, 0x7E454C46, 4},
        {"a 64-bit ELF", 4, 2, 1},
        {"a little-endian ELF", 5, 1, 1},
        {"an x86-64 executable", 18, 62, 2},
        {"a shared object", 16, 3, 2},
        {"a program header table past the end", 28, 0xFFFFFF00, 4},
        {"a segment past the end of the file", 68, 0x10000, 4},
        {"a segment larger in the file than in memory", 72, 4, 4},
        {"an entry outside every segment", 24, 0x00100000, 4},
        {"a section header table past the end", 32, 0xFFFFFF00, 4},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        std::string file = Executable({0x3860002A, Return});
        Put(file, row.at, row.value, row.bytes);
        ExpectRefused(RunLoaded(root, file), (root.path() / "program").string());
    }
}

// None of these is read: a FIFO with no writer is not waited for, and the size of a file larger
// than any program refuses it before a byte of it is read.
TEST(AmigaRunTest, RefusesWhatIsNoPlainFileWithOneLine) {
    const struct {
        const char *what;
        std::function<void(const std::filesystem::path &)> make;
    } rows[] = {
        {"a drawer", [](const std::filesystem::path &p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::filesystem::path &p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device",
         [](const std::filesystem::path &p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a file of 3 GB",
         [](const std::filesystem::path &p) {
             TempRoot::Write(p, "\177ELF");
             std::filesystem::resize_file(p, uintmax_t{3} << 30);
         }},
        {"nothing at all", [](const std::filesystem::path &) {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        const std::filesystem::path path = root.path() / "program";
        row.make(path);
        ExpectRefused(testing_support::RunProcess({AMIGA_RUN, path.string()}), path.string());
    }
}

// The place must be a page of the 32-bit address space above 0, in hexadecimal with 0x or in
// decimal; and a place where the program does not fit is refused when the file is loaded.
TEST(AmigaRunTest, LoadAtTakesAPage) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } rows[] = {
        {{"--load-at", "0x02348000"}, 42, ""},
        {{"--load-at", "0X7FFF0000"}, 42, ""},
        {{"--load-at", "37011456"}, 42, ""}, // 0x0234C000
        {{"--load-at", "0x01000000"}, 42, ""},
        {{"--load-at", "0x02348800"}, 2, "'0x02348800'"},
        {{"--load-at", "4097"}, 2, "'4097'"},
        {{"--load-at", "0"}, 2, "'0'"},
        {{"--load-at", "0x"}, 2, "'0x'"},
        {{"--load-at", "-4096"}, 2, "'-4096'"},
        {{"--load-at", "0x100000000"}, 2, "'0x100000000'"},
        {{"--load-at", "0x1000 "}, 2, "'0x1000 '"},
        {{"--load-at", "0x1000g"}, 2, "'0x1000g'"},
        {{"--load-at", ""}, 2, "''"},
    };
    TempRoot root;
    const std::string path = (root.path() / "program").string();
    TempRoot::Write(path, Executable({0x3860002A, Return}));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments[1]);
        std::vector<std::string> command = {AMIGA_RUN};
        command.insert(command.end(), row.arguments.begin(), row.arguments.end());
        command.push_back(path);
        testing_support::ProcessResult run = testing_support::RunProcess(command);
        EXPECT_EQ(run.exitStatus, row.status);
        if (row.err.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.err, "amiga-run: --load-at takes a page's address (a multiple of 4096 "
                               "above 0, as 0x02000000), not " +
                                   row.err + "\n");
        }
    }
}

TEST(AmigaRunTest, ACommandWithoutAProgramGetsTheUsage) {
    // The Workbench starts a tool with no words to pass it.
    for (const std::vector<std::string> &command :
         {std::vector<std::string>{AMIGA_RUN},
          {AMIGA_RUN, "--load-at"},
          {AMIGA_RUN, "--load-at", "0x02000000"},
          {AMIGA_RUN, "--workbench"},
          {AMIGA_RUN, "--workbench", "--load-at", "0x02000000"},
          {AMIGA_RUN, "--workbench", "program", "word"}}) {
        SCOPED_TRACE(command.size());
        testing_support::ProcessResult run = testing_support::RunProcess(command);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_NE(run.err.find("amiga-run"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(AmigaRunTest, TheProgramsResultIsTheExitStatus) {
    TempRoot root;
    testing_support::ProcessResult run =
        RunLoaded(root, Executable({0x3860002A, Return})); // li r3,42
    EXPECT_EQ(run.exitStatus, 42);
    EXPECT_EQ(run.err, "");
}

// The start-up code gets the words after the command as the shell passes them: one line, each
// word quoted when it must be, and its length.
TEST(AmigaRunTest, TheArgumentStringIsTheShellsLine) {
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } rows[] = {
        {{}, "\n"},
        {{"a", "bc"}, "a bc\n"},
        {{"two words"}, "\"two words\"\n"},
        {{""}, "\"\"\n"},
        {{"say \"hi\"*"}, "\"say *\"hi*\"**\"\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        TempRoot root;
        testing_support::ProcessResult run =
            RunLoaded(root, Executable({ReturnLength, Return}), row.arguments);
        EXPECT_EQ(run.exitStatus, static_cast<int>(row.line.size()));
    }
}

// Obtain through exec's interface, twice: each call goes over to the host and comes back with
// the program's own r2, r13, stack and return address, and the count the host keeps.
TEST(AmigaRunTest, AnInterfaceCallComesBackWithTheProgramsRegisters) {
    const std::vector<uint32_t> code = {
        0x7C0802A6, // mflr r0
        0x9421FFF0, // stwu r1,-16(r1)
        0x90010014, // stw r0,20(r1)
        0x38400005, // li r2,5
        0x39A00046, // li r13,70
        0x93E1000C, // stw r31,12(r1)
        0x7CBF2B78, // mr r31,r5
        LoadExecInterface,
        0x8123003C, // lwz r9,60(r3): Obtain
        0x7D2903A6, // mtctr r9
        0x4E800421, // bctrl
        0x807F0278, // lwz r3,632(r31)
        0x8123003C, // lwz r9,60(r3)
        0x7D2903A6, // mtctr r9
        0x4E800421, // bctrl
        0x7C826A14, // add r4,r2,r13
        0x7C632214, // add r3,r3,r4: the count, 2, and 5 + 70
        0x83E1000C, // lwz r31,12(r1)
        0x80010014, // lwz r0,20(r1)
        0x7C0803A6, // mtlr r0
        0x38210010, // addi r1,r1,16
        Return,
    };
    TempRoot root;
    testing_support::ProcessResult run = RunLoaded(root, Executable(code));
    EXPECT_EQ(run.exitStatus, 77) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST(AmigaRunTest, ASlotTheHostLacksEndsTheProgramNamingIt) {
    const std::vector<uint32_t> code = {
        LoadExecInterface,
        0x80030050, // lwz r0,80(r3): no call of the host's exec is there
        0x7C0903A6, // mtctr r0
        0x4E800421, // bctrl
        Return,
    };
    TempRoot root;
    testing_support::ProcessResult run = RunLoaded(root, Executable(code));
    EXPECT_EQ(run.exitStatus, 20);
    EXPECT_EQ(run.err, "amiga-run: the program called exec.library's call at offset 80, "
                       "which this host does not provide\n");
}

} // namespace
