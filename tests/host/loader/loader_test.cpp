// Tests of amiga-run on small executables made here, a few instructions each: what it refuses to
// load, how it enters the program and hands back its result, and the crossing of an interface
// call into the host and back.
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::TempRoot;

constexpr uint32_t LinkAddress = 0x01000000; // where the platform's linker puts a program
constexpr uint32_t CodeOffset = 52 + 32;     // after the ELF header and one program header

void PutBig(std::string &file, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
    }
}

// An ELF32 big-endian PowerPC executable whose one segment holds the code, entered at its start.
std::string Executable(const std::vector<uint32_t> &code) {
    std::string file(CodeOffset + 4 * code.size(), '\0');
    file.replace(0, 4, "\177ELF");
    file[4] = 1; // 32-bit
    file[5] = 2; // big-endian
    file[6] = 1;
    PutBig(file, 16, 2, 2);  // an executable
    PutBig(file, 18, 20, 2); // PowerPC
    PutBig(file, 20, 1, 4);
    PutBig(file, 24, LinkAddress + CodeOffset, 4);
    PutBig(file, 28, 52, 4); // the program header table
    PutBig(file, 40, 52, 2);
    PutBig(file, 42, 32, 2);
    PutBig(file, 44, 1, 2);
    PutBig(file, 52, 1, 4); // a loadable segment: the whole file at the link address
    PutBig(file, 56, 0, 4);
    PutBig(file, 60, LinkAddress, 4);
    PutBig(file, 64, LinkAddress, 4);
    PutBig(file, 68, static_cast<uint32_t>(file.size()), 4);
    PutBig(file, 72, static_cast<uint32_t>(file.size()), 4);
    PutBig(file, 76, 5, 4);
    for (size_t i = 0; i < code.size(); ++i) {
        PutBig(file, CodeOffset + 4 * i, code[i], 4);
    }
    return file;
}

testing_support::ProcessResult RunLoaded(const TempRoot &root, const std::string &file,
                                         const std::vector<std::string> &arguments = {}) {
    const std::string path = (root.path() / "program").string();
    TempRoot::Write(path, file);
    std::vector<std::string> command = {AMIGA_RUN, path};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing_support::RunProcess(command);
}

// The instructions the programs are made of.
constexpr uint32_t Return = 0x4E800020;            // blr
constexpr uint32_t ReturnLength = 0x7C832378;      // mr r3,r4
constexpr uint32_t LoadExecInterface = 0x80650278; // lwz r3,632(r5): the exec base's interface

TEST(LoaderTest, RefusesWhatIsNoExecutableOfTheCpuWithOneLine) {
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
        {"a segment larger in the file than in memory", 72, 16, 4},
        {"an entry outside every segment", 24, 0x00100000, 4},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TempRoot root;
        std::string file = Executable({0x3860002A, Return});
        PutBig(file, row.at, row.value, row.bytes);
        testing_support::ProcessResult run = RunLoaded(root, file);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err.rfind("amiga-run: " + (root.path() / "program").string() + ": ", 0), 0u)
            << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(LoaderTest, TheProgramsResultIsTheExitStatus) {
    TempRoot root;
    testing_support::ProcessResult run =
        RunLoaded(root, Executable({0x3860002A, Return})); // li r3,42
    EXPECT_EQ(run.exitStatus, 42);
    EXPECT_EQ(run.err, "");
}

// The start-up code gets the words after the command as the shell passes them: one line, each
// word quoted when it must be, and its length.
TEST(LoaderTest, TheArgumentStringIsTheShellsLine) {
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
TEST(LoaderTest, AnInterfaceCallComesBackWithTheProgramsRegisters) {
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

TEST(LoaderTest, ASlotTheHostLacksEndsTheProgramNamingIt) {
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
