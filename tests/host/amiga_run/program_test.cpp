// Tests of the running of a program placed by its relocations: a program of three segments that
// checks its own references wherever amiga-run puts it, and the places it cannot be put.
#include "tests/host/amiga_run/elf_image.h"
#include "tests/support/process.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace elf_image;
using testing_support::TempRoot;

constexpr uint32_t Addr32 = 1, Addr16Lo = 4, Addr16Ha = 6, Rel24 = 10, Rel32 = 26, SdaRel16 = 32;
constexpr uint32_t DataAddress = LinkAddress + 0x10000;
constexpr uint32_t RoutineAddress = LinkAddress + 0x30000;

// The program finds the address of its first data word three ways, and fails with 1 when they
// differ: the word itself (an ADDR32 of its own address), read through an ADDR16_HA/LO pair; and
// the place of its code (from a bl to the next word) plus a REL32 distance to the data. It calls a
// routine of another segment through a REL24 (2 when that routine's answer is not 42), and reads
// the second data word from the small-data base r13 (3 when it is not 42). Otherwise its status
// is bits 12 to 19 of its code's address, which tell where it was placed.
Program SelfCheckingProgram() {
    using namespace ppc;
    constexpr int16_t Distance = 100 - 16; // from the bl's return address to the REL32 word
    Program program;
    program.segments = {
        {LinkAddress,
         {
             Mflr(12),                //  0
             Lis(5, 0),               //  4: the data word's address, high half
             Lwz(5, 5, 0),            //  8: and low half: r5 is the word
             Bl(4),                   // 12
             Mflr(4),                 // 16: r4 is this word's address
             Lwz(6, 4, Distance),     // 20
             Addi(7, 4, Distance),    // 24
             Add(7, 7, 6),            // 28: the data word's address from here
             Bl(0),                   // 32: the routine
             Mr(9, 3),                // 36
             Lis(13, 0),              // 40: the small-data base
             Addi(13, 13, 0),         // 44
             Lwz(8, 13, -0x8000 + 4), // 48: the second data word, as linked
             Mtlr(12),                // 52
             Cmpw(5, 7),
             Li(3, 1),
             Bnelr, // 56
             Cmpwi(9, 42),
             Li(3, 2),
             Bnelr, // 68
             Cmpwi(8, 42),
             Li(3, 3),
             Bnelr,                    // 80
             Rlwinm(3, 4, 20, 24, 31), // 92
             Blr,                      // 96
             0,                        // 100: the distance to the data word
             0,                        // 104: a word left unread
         }},
        {DataAddress, {0, 42}},
        {RoutineAddress, {Li(3, 42), Blr}},
    };
    program.symbols = {{DataAddress + 0x8000, 2}}; // _SDA_BASE_
    program.relocations = {
        {LinkAddress + 6, Addr16Ha, 2},  {LinkAddress + 10, Addr16Lo, 2},
        {LinkAddress + 32, Rel24, 3},    {LinkAddress + 42, Addr16Ha, 4},
        {LinkAddress + 46, Addr16Lo, 4}, {LinkAddress + 50, SdaRel16, 2, 4},
        {LinkAddress + 100, Rel32, 2},   {DataAddress, Addr32, 2},
    };
    return program;
}

testing_support::ProcessResult RunPlaced(const TempRoot &root, const Program &program,
                                         const std::vector<std::string> &options) {
    const std::string path = (root.path() / "program").string();
    TempRoot::Write(path, Build(program));
    std::vector<std::string> command = {AMIGA_RUN};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(path);
    return testing_support::RunProcess(command);
}

TEST(ProgramTest, AProgramRunsWhereverItIsPlaced) {
    const struct {
        const char *address; // none: the loader's own choice
        int page;
    } rows[] = {
        {nullptr, 0xE9}, // 0x0A5E9000
        {"0x01000000", 0x00}, {"0x02348000", 0x48}, {"0x7FFF0000", 0xF0},
        {"0xA5A5A000", 0x5A}, {"0xFFFC0000", 0xC0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.address != nullptr ? row.address : "the loader's choice");
        TempRoot root;
        std::vector<std::string> options;
        if (row.address != nullptr) {
            options = {"--load-at", row.address};
        }
        testing_support::ProcessResult run = RunPlaced(root, SelfCheckingProgram(), options);
        EXPECT_EQ(run.exitStatus, row.page);
        EXPECT_EQ(run.err, "");
    }
}

TEST(ProgramTest, AProgramWithoutRelocationsRunsOnlyAtItsLinkAddress) {
    Program program;
    program.segments = {{LinkAddress, {ppc::Li(3, 42), ppc::Blr}}};
    program.sections = false;
    TempRoot root;
    const std::string path = (root.path() / "program").string();
    testing_support::ProcessResult run = RunPlaced(root, program, {});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "amiga-run: " + path +
                           ": was linked without its relocations (-q), so it runs only at "
                           "0x01000000\n");
    EXPECT_EQ(RunPlaced(root, program, {"--load-at", "0x01000000"}).exitStatus, 42);
}

TEST(ProgramTest, AProgramIsRefusedWhereItCannotBePlaced) {
    // A branch to an absolute address reaches it from near the link address only.
    Program program = SelfCheckingProgram();
    program.symbols.push_back({0x00001230, 0xFFF1});
    program.relocations.push_back({LinkAddress + 104, Rel24, 5});
    const struct {
        const char *address;
        std::string why;
    } rows[] = {
        {"0x7FFF0000", "has a relocation (R_PPC_REL24) at 0x01000068 that does not fit its field "
                       "at 0x7fff0000"},
        {"0xFFFD0000", "cannot be placed at 0xfffd0000: it ends past 4 GB"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.address);
        TempRoot root;
        const std::string path = (root.path() / "program").string();
        testing_support::ProcessResult run = RunPlaced(root, program, {"--load-at", row.address});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.err, "amiga-run: " + path + ": " + row.why + "\n");
    }
    TempRoot root;
    EXPECT_EQ(RunPlaced(root, program, {"--load-at", "0x01000000"}).exitStatus, 0);
}

} // namespace
