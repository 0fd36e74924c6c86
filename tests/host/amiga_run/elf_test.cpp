// Tests of the loader's reading of executables: the arithmetic of each relocation type, the plan a
// file gives, its placing at several addresses, every kind of damaged file refused for its
// reason, and the reading of the file itself.
#include "host/amiga_run/elf.h"
#include "tests/host/amiga_run/elf_image.h"
#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using host::amiga_run::FieldResult;
using host::amiga_run::LoadPlan;
using testing_support::TempRoot;
using namespace elf_image;

uint32_t WordAt(const unsigned char *at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

TEST(ElfTest, EachRelocationTypeWritesItsField) {
    // The field's word before and after: a 16-bit field is the word's first half, and the
    // second half must stay.
    const struct {
        const char *what;
        uint32_t type, place, value, before, after;
        FieldResult result;
    } rows[] = {
        {"ADDR32", 1, 0x0100, 0x0A5F9010, 0x01009010, 0x0A5F9010, FieldResult::Written},
        {"UADDR32", 24, 0x0101, 0x0A5F9010, 0, 0x0A5F9010, FieldResult::Written},
        {"ADDR16_LO", 4, 0x0102, 0x0A5F9010, 0x1234ABCD, 0x9010ABCD, FieldResult::Written},
        {"ADDR16_HI", 5, 0x0102, 0x0A5F9010, 0x1234ABCD, 0x0A5FABCD, FieldResult::Written},
        {"ADDR16_HA, low half negative", 6, 0x0102, 0x0A5F9010, 0x1234ABCD, 0x0A60ABCD,
         FieldResult::Written},
        {"ADDR16_HA, low half positive", 6, 0x0102, 0x0A5F7FFF, 0x1234ABCD, 0x0A5FABCD,
         FieldResult::Written},
        {"ADDR16_HA, carried round", 6, 0x0102, 0xFFFF8000, 0x1234ABCD, 0x0000ABCD,
         FieldResult::Written},
        {"ADDR16, positive", 3, 0x0102, 0x7FFF, 0x1234ABCD, 0x7FFFABCD, FieldResult::Written},
        {"ADDR16, read unsigned", 3, 0x0102, 0xFFFF, 0x1234ABCD, 0xFFFFABCD, FieldResult::Written},
        {"ADDR16, negative", 3, 0x0102, 0xFFFF8000, 0x1234ABCD, 0x8000ABCD, FieldResult::Written},
        {"ADDR16, too far", 3, 0x0102, 0x10000, 0x1234ABCD, 0x1234ABCD, FieldResult::DoesNotFit},
        {"UADDR16, too far", 25, 0x0103, 0xFFFF7FFF, 0, 0, FieldResult::DoesNotFit},
        {"REL24 back", 10, 0x01000010, 0x01000000, 0x48000001, 0x4BFFFFF1, FieldResult::Written},
        {"REL24 to the farthest word ahead", 10, 0x1000, 0x1000 + 0x01FFFFFC, 0x48000001,
         0x49FFFFFD, FieldResult::Written},
        {"REL24 to the farthest word back", 10, 0x03000000, 0x01000000, 0x48000001, 0x4A000001,
         FieldResult::Written},
        {"REL24 one word too far", 10, 0x1000, 0x1000 + 0x02000000, 0x48000001, 0x48000001,
         FieldResult::DoesNotFit},
        {"REL24 off a word", 10, 0x1000, 0x1002, 0x48000001, 0x48000001, FieldResult::DoesNotFit},
        {"PLTREL24", 18, 0x01000100, 0x01000200, 0x48000001, 0x48000101, FieldResult::Written},
        {"LOCAL24PC", 23, 0x01000100, 0x010000FC, 0x48000001, 0x4BFFFFFD, FieldResult::Written},
        {"ADDR24", 2, 0x01000100, 0x01FFFFFC, 0x48000003, 0x49FFFFFF, FieldResult::Written},
        {"ADDR24 too far", 2, 0x0, 0x02000000, 0x48000003, 0x48000003, FieldResult::DoesNotFit},
        {"REL14 ahead", 11, 0x0100, 0x0100 + 0x7FFC, 0x41820000, 0x41827FFC, FieldResult::Written},
        {"REL14 back", 11, 0x9000, 0x1000, 0x41820000, 0x41828000, FieldResult::Written},
        {"REL14_BRTAKEN keeps its prediction", 12, 0x0100, 0x0110, 0x41A20000, 0x41A20010,
         FieldResult::Written},
        {"REL14_BRNTAKEN", 13, 0x0100, 0x00F0, 0x40820000, 0x4082FFF0, FieldResult::Written},
        {"REL14 too far", 11, 0x0100, 0x8100, 0x41820000, 0x41820000, FieldResult::DoesNotFit},
        {"ADDR14", 7, 0x01000100, 0x7FFC, 0x41820002, 0x41827FFE, FieldResult::Written},
        {"ADDR14_BRTAKEN", 8, 0x01000100, 0x0040, 0x41A20002, 0x41A20042, FieldResult::Written},
        {"ADDR14_BRNTAKEN too far", 9, 0x01000100, 0x01000000, 0x40820002, 0x40820002,
         FieldResult::DoesNotFit},
        {"REL32 back", 26, 0x01006000, 0x01000D28, 0, 0xFFFFAD28, FieldResult::Written},
        {"REL16", 249, 0x9002, 0x1002, 0x1234ABCD, 0x8000ABCD, FieldResult::Written},
        {"REL16 too far", 249, 0x1002, 0x1002 + 0x8000, 0x1234ABCD, 0x1234ABCD,
         FieldResult::DoesNotFit},
        {"REL16_LO", 250, 0x1002, 0x1A002, 0x1234ABCD, 0x9000ABCD, FieldResult::Written},
        {"REL16_HI", 251, 0x1002, 0x1A002, 0x1234ABCD, 0x0001ABCD, FieldResult::Written},
        {"REL16_HA", 252, 0x1002, 0x1A002, 0x1234ABCD, 0x0002ABCD, FieldResult::Written},
        {"SDAREL16 keeps the linked distance", 32, 0x0102, 0x0A5F9010, 0x8004ABCD, 0x8004ABCD,
         FieldResult::Written},
        {"BREL_HA keeps it too", 213, 0x0102, 0x0A5F9010, 0x0001ABCD, 0x0001ABCD,
         FieldResult::Written},
        {"NONE", 0, 0x0100, 0x0A5F9010, 0x1234ABCD, 0x1234ABCD, FieldResult::Written},
        {"GOT16, whose table is the linker's", 14, 0x0102, 0x0A5F9010, 0x1234ABCD, 0x1234ABCD,
         FieldResult::UnknownType},
        {"EMB_SDA21", 109, 0x0100, 0x0A5F9010, 0x1234ABCD, 0x1234ABCD, FieldResult::UnknownType},
        {"type 255", 255, 0x0100, 0x0A5F9010, 0x1234ABCD, 0x1234ABCD, FieldResult::UnknownType},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        unsigned char field[4] = {static_cast<unsigned char>(row.before >> 24),
                                  static_cast<unsigned char>(row.before >> 16),
                                  static_cast<unsigned char>(row.before >> 8),
                                  static_cast<unsigned char>(row.before)};
        EXPECT_EQ(host::amiga_run::WriteField(row.type, row.place, row.value, field), row.result);
        EXPECT_EQ(WordAt(field), row.after) << std::hex << WordAt(field);
    }
}

// Relocation types, as the platform's linker numbers them.
constexpr uint32_t Addr32 = 1, Addr16 = 3, Addr16Lo = 4, Addr16Ha = 6, Rel24 = 10, PltRel24 = 18,
                   Rel32 = 26, SdaRel16 = 32;
constexpr uint16_t AbsoluteSection = 0xFFF1;

// Code at the link address, data 64 KB above it and a routine 192 KB above: the kinds of
// reference a program makes to its own parts and to an absolute address.
constexpr uint32_t DataAddress = LinkAddress + 0x10000;
constexpr uint32_t RoutineAddress = LinkAddress + 0x30000;
constexpr uint32_t AbsoluteValue = 0x00001230;

Program ReferencesProgram() {
    Program program;
    program.segments = {
        {LinkAddress,
         {ppc::Lis(5, 0), ppc::Lwz(5, 5, 0), ppc::Bl(0), 0, ppc::Blr, 0, 0, ppc::Bl(0)}},
        {DataAddress, {0, 0x2A, 0}, 0x1000},
        {RoutineAddress, {ppc::Li(3, 42), ppc::Blr}},
    };
    program.symbols = {{AbsoluteValue, AbsoluteSection}, {DataAddress + 0x8000, 2}};
    program.relocations = {
        {LinkAddress + 2, Addr16Ha, 2, 4}, // the data's second word, in two halves
        {LinkAddress + 6, Addr16Lo, 2, 4},
        {LinkAddress + 8, Rel24, 3},             // a call of the routine, in another segment
        {LinkAddress + 12, Rel32, 2, 8},         // a distance to the data, as in a switch table
        {LinkAddress + 20, Addr32, 4},           // the absolute value itself
        {LinkAddress + 24, Rel32, 4},            // a distance to it
        {DataAddress, Addr32, 2, 4},             // the data's own second word
        {DataAddress + 8, Addr32, 1, 16},        // the code's fifth word
        {LinkAddress + 28, PltRel24, 3, 0x8000}, // a call of position-independent code
    };
    return program;
}

// The file is copied into memory of its own size, so that the sanitizers see a read past its end.
std::vector<unsigned char> Placed(const std::string &file, uint32_t address, std::string &why) {
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    LoadPlan plan;
    why = host::amiga_run::ReadLoadPlan(bytes.data(), bytes.size(), plan);
    std::vector<unsigned char> block(plan.span);
    if (why.empty()) {
        why = host::amiga_run::PlaceProgram(plan, bytes.data(), address, block.data());
    }
    return block;
}

TEST(ElfTest, ThePlanIsTheSegmentsByAddressAndTheTablesForTheProgram) {
    Program program = ReferencesProgram();
    std::swap(program.segments[0], program.segments[2]); // the table need not go by address
    program.entry = LinkAddress + 16;
    program.relocations.clear();
    program.debugRelocations = {{0, 200, 0}};
    std::string file = Build(program);
    LoadPlan plan;
    ASSERT_EQ(host::amiga_run::ReadLoadPlan(reinterpret_cast<const unsigned char *>(file.data()),
                                            file.size(), plan),
              "");
    EXPECT_EQ(plan.linkAddress, LinkAddress);
    EXPECT_EQ(plan.span, 0x31000u); // to the routine's end, in whole pages
    EXPECT_EQ(plan.entry, LinkAddress + 16);
    ASSERT_EQ(plan.segments.size(), 3u);
    EXPECT_EQ(plan.segments[0].address, LinkAddress);
    EXPECT_EQ(plan.segments[1].address, DataAddress);
    EXPECT_EQ(plan.segments[1].memorySize, 12u + 0x1000u);
    EXPECT_EQ(plan.segments[2].address, RoutineAddress);
    // The table for the code's section (empty here) counts; the debugging information's not.
    ASSERT_EQ(plan.relocations.size(), 1u);
    EXPECT_EQ(plan.relocations[0].count, 0u);
    EXPECT_EQ(plan.relocations[0].symbolCount, 6u);
}

TEST(ElfTest, EveryReferenceHoldsWhereverTheProgramIsPlaced) {
    const std::string file = Build(ReferencesProgram());
    for (uint32_t address : {LinkAddress, 0x0A5E9000u, 0x02348000u, 0x7FFF0000u, 0xF0000000u}) {
        SCOPED_TRACE(std::to_string(address));
        std::string why;
        std::vector<unsigned char> block = Placed(file, address, why);
        ASSERT_EQ(why, "");
        auto word = [&](uint32_t at) { return WordAt(block.data() + (at - LinkAddress)); };
        const uint32_t data = address + 0x10000;
        const uint32_t high = word(LinkAddress) & 0xFFFF;
        const auto low = static_cast<int16_t>(word(LinkAddress + 4) & 0xFFFF);
        EXPECT_EQ((high << 16) + static_cast<uint32_t>(low), data + 4);
        EXPECT_EQ(word(LinkAddress) >> 16, ppc::Lis(5, 0) >> 16); // the instruction's own bits
        EXPECT_EQ(word(LinkAddress + 8), ppc::Bl(0x30000 - 8));
        EXPECT_EQ(word(LinkAddress + 12), 0x10000u + 8 - 12);
        EXPECT_EQ(word(LinkAddress + 20), AbsoluteValue);
        EXPECT_EQ(word(LinkAddress + 24), AbsoluteValue - (address + 24));
        EXPECT_EQ(word(LinkAddress + 28), ppc::Bl(0x30000 - 28)); // its addend not counted
        EXPECT_EQ(word(DataAddress), data + 4);
        EXPECT_EQ(word(DataAddress + 4), 0x2Au);
        EXPECT_EQ(word(DataAddress + 8), address + 16);
        EXPECT_EQ(word(RoutineAddress), ppc::Li(3, 42));
    }
}

TEST(ElfTest, AFieldFromTheSmallDataBaseKeepsItsLinkedDistance) {
    Program program = ReferencesProgram();
    program.segments[0].words[1] = ppc::Lwz(3, 13, -0x8000 + 4);
    program.relocations = {{LinkAddress + 6, SdaRel16, 2, 4}};
    std::string why;
    std::vector<unsigned char> block = Placed(Build(program), 0x0A5E9000, why);
    EXPECT_EQ(why, "");
    EXPECT_EQ(WordAt(block.data() + 4), ppc::Lwz(3, 13, -0x8000 + 4));
}

TEST(ElfTest, AProgramWithoutRelocationsRunsOnlyWhereItWasLinked) {
    Program program = ReferencesProgram();
    program.sections = false;
    const std::string file = Build(program);
    std::string why;
    Placed(file, LinkAddress, why);
    EXPECT_EQ(why, "");
    Placed(file, 0x0A5E9000, why);
    EXPECT_EQ(why, "was linked without its relocations (-q), so it runs only at 0x01000000");
}

TEST(ElfTest, RelocationsOfWhatIsNotLoadedAreLeftAlone) {
    Program program = ReferencesProgram();
    program.debugRelocations = {{0, 200, 0}, {0x7FFFFFF0, Addr32, 99}};
    std::string why;
    Placed(Build(program), 0x0A5E9000, why);
    EXPECT_EQ(why, "");
}

// A damaged copy of the references program, and the reason it must be refused for.
struct Damage {
    const char *what;
    std::function<void(Program &)> program;                  // changes before the file is built
    std::function<void(std::string &, const Layout &)> file; // changes to the built file
    std::string reason;
};

void NoChange(Program &) {}
void NoDamage(std::string &, const Layout &) {}

size_t ProgramHeader(const Layout &layout, size_t i) {
    return layout.programHeaders + ProgramHeaderSize * i;
}

size_t SectionHeader(const Layout &layout, size_t i) {
    return layout.sectionHeaders + SectionHeaderSize * i;
}

TEST(ElfTest, ADamagedFileIsRefusedForItsReason) {
    const Damage rows[] = {
        {"not ELF at all", NoChange, [](std::string &f, const Layout &) { f[0] = 0x7E; },
         "is not an ELF32 big-endian PowerPC file"},
        {"shorter than a header", NoChange, [](std::string &f, const Layout &) { f.resize(51); },
         "is not an ELF32 big-endian PowerPC file"},
        {"a 64-bit ELF", NoChange, [](std::string &f, const Layout &) { f[4] = 2; },
         "is not an ELF32 big-endian PowerPC file"},
        {"a little-endian ELF", NoChange, [](std::string &f, const Layout &) { f[5] = 1; },
         "is not an ELF32 big-endian PowerPC file"},
        {"an x86-64 executable", NoChange,
         [](std::string &f, const Layout &) { Put(f, 18, 62, 2); },
         "is not an ELF32 big-endian PowerPC file"},
        {"a shared object", NoChange, [](std::string &f, const Layout &) { Put(f, 16, 3, 2); },
         "is not an executable"},
        {"a program header table past the end", NoChange,
         [](std::string &f, const Layout &) { Put(f, 28, 0xFFFFFF00, 4); },
         "has a damaged program header table"},
        {"the last program header cut short", NoChange,
         [](std::string &f, const Layout &l) { f.resize(ProgramHeader(l, 2) + 16); },
         "has a damaged program header table"},
        {"program headers too small", NoChange,
         [](std::string &f, const Layout &) { Put(f, 42, 16, 2); },
         "has a damaged program header table"},
        {"a segment's bytes past the end of the file", NoChange,
         [](std::string &f, const Layout &l) {
             Put(f, ProgramHeader(l, 1) + 16, static_cast<uint32_t>(f.size()), 4);
             Put(f, ProgramHeader(l, 1) + 20, static_cast<uint32_t>(f.size()), 4);
         },
         "has a segment past the end of the file (at 0x01010000)"},
        {"a segment's offset past the end of the file", NoChange,
         [](std::string &f, const Layout &l) { Put(f, ProgramHeader(l, 2) + 4, 0xFFFFFFF0, 4); },
         "has a segment past the end of the file (at 0x01030000)"},
        {"a segment larger in the file than in memory", NoChange,
         [](std::string &f, const Layout &l) { Put(f, ProgramHeader(l, 0) + 20, 16, 4); },
         "has a segment larger in the file than in memory (at 0x01000000)"},
        {"a segment past the end of the address space", NoChange,
         [](std::string &f, const Layout &l) { Put(f, ProgramHeader(l, 2) + 8, 0xFFFFFFFC, 4); },
         "has a segment past the end of the address space (at 0xfffffffc)"},
        {"no loadable segment", NoChange,
         [](std::string &f, const Layout &l) {
             for (size_t i = 0; i < 3; ++i) {
                 Put(f, ProgramHeader(l, i), 4, 4); // notes
             }
         },
         "has no loadable segment"},
        {"a first segment off a page boundary",
         [](Program &p) {
             p.segments[0].address += 0x54;
             p.entry += 0x54;
         },
         NoDamage, "has its first segment off a page boundary (at 0x01000054)"},
        {"a second segment copied over the first's code",
         [](Program &p) { p.segments[1].address = LinkAddress + 8; }, NoDamage,
         "has segments that overlap (at 0x01000008)"},
        {"segments spanning more than any program",
         [](Program &p) { p.segments[2].address = LinkAddress + 0x10000000; }, NoDamage,
         "spans more memory than any program (268439552 bytes)"},
        {"an entry in the gap between segments", [](Program &p) { p.entry = LinkAddress + 0x100; },
         NoDamage, "has its entry point outside its segments' file bytes (0x01000100)"},
        {"an entry in a segment's zero fill", [](Program &p) { p.entry = DataAddress + 12; },
         NoDamage, "has its entry point outside its segments' file bytes (0x0101000c)"},
        {"an entry just past the last segment", [](Program &p) { p.entry = RoutineAddress + 8; },
         NoDamage, "has its entry point outside its segments' file bytes (0x01030008)"},
        {"an entry before the first segment", [](Program &p) { p.entry = LinkAddress - 4; },
         NoDamage, "has its entry point outside its segments' file bytes (0x00fffffc)"},
        {"an entry off an instruction", [](Program &p) { p.entry = LinkAddress + 2; }, NoDamage,
         "has its entry point off an instruction boundary (0x01000002)"},
        {"a section header table past the end", NoChange,
         [](std::string &f, const Layout &) { Put(f, 32, 0xFFFFFF00, 4); },
         "has a damaged section header table"},
        {"the last section header cut short", NoChange,
         [](std::string &f, const Layout &l) { f.resize(SectionHeader(l, 7) - 4); },
         "has a damaged section header table"},
        {"section headers too small", NoChange,
         [](std::string &f, const Layout &) { Put(f, 46, 32, 2); },
         "has a damaged section header table"},
        {"a section past the end of the file", NoChange,
         [](std::string &f, const Layout &l) {
             Put(f, SectionHeader(l, l.symbolSection) + 20, 0x100000, 4);
         },
         "has a section past the end of the file (section 4)"},
        {"relocations for a section it does not have", NoChange,
         [](std::string &f, const Layout &l) {
             Put(f, SectionHeader(l, l.relocationSection) + 28, 99, 4);
         },
         "has relocations for a section it does not have (section 6)"},
        {"relocations without addends", NoChange,
         [](std::string &f, const Layout &l) {
             Put(f, SectionHeader(l, l.relocationSection) + 4, 9, 4);
         },
         "has relocations without addends, which PowerPC does not use (section 6)"},
        {"relocations of a size of their own", NoChange,
         [](std::string &f, const Layout &l) {
             Put(f, SectionHeader(l, l.relocationSection) + 36, 8, 4);
         },
         "has a damaged relocation table (section 6)"},
        {"relocations naming no symbol table", NoChange,
         [](std::string &f, const Layout &l) {
             Put(f, SectionHeader(l, l.relocationSection) + 24, 1, 4);
         },
         "has a damaged relocation table (section 6)"},
        {"relocations naming a symbol table past the section headers", NoChange,
         [](std::string &f, const Layout &l) {
             Put(f, SectionHeader(l, l.relocationSection) + 24, 70, 4);
         },
         "has a damaged relocation table (section 6)"},
        // Each of these is found only when the program is placed.
        {"a relocation of an unknown type",
         [](Program &p) {
             p.relocations.push_back({LinkAddress + 16, 14, 2});
         },
         NoDamage, "has a relocation of a type this loader does not know (14) at 0x01000010"},
        {"a relocation to a symbol the table does not have",
         [](Program &p) {
             p.relocations.push_back({LinkAddress + 16, Addr32, 6});
         },
         NoDamage, "has a relocation at 0x01000010 to a symbol its table does not have"},
        {"a relocation to a symbol of no section",
         [](Program &p) {
             p.symbols.push_back({0, 0xFFF2}); // a common symbol, which an executable has not
             p.relocations.push_back({LinkAddress + 16, Addr32, 6});
         },
         NoDamage, "has a relocation at 0x01000010 to a symbol of no section it has"},
        {"a relocation outside every segment",
         [](Program &p) {
             p.relocations.push_back({LinkAddress + 0x100, Addr32, 1});
         },
         NoDamage, "has a relocation at 0x01000100 outside its segments' file bytes"},
        {"a relocation in a segment's zero fill",
         [](Program &p) {
             p.relocations.push_back({DataAddress + 12, Addr32, 1});
         },
         NoDamage, "has a relocation at 0x0101000c outside its segments' file bytes"},
        {"a relocation across a segment's end",
         [](Program &p) {
             p.relocations.push_back({RoutineAddress + 6, Addr32, 1});
         },
         NoDamage, "has a relocation at 0x01030006 outside its segments' file bytes"},
        {"an address that does not fit 16 bits",
         [](Program &p) {
             p.relocations.push_back({LinkAddress + 18, Addr16, 1});
         },
         NoDamage,
         "has a relocation (R_PPC_ADDR16) at 0x01000012 that does not fit its field at "
         "0x0a5e9000"},
        {"a branch to an absolute address too far from the program",
         [](Program &p) {
             p.relocations.push_back({LinkAddress + 8, Rel24, 4});
         },
         NoDamage,
         "has a relocation (R_PPC_REL24) at 0x01000008 that does not fit its field at "
         "0x0a5e9000"},
        {"a distance from the small-data base to an absolute symbol",
         [](Program &p) {
             p.relocations.push_back({LinkAddress + 6, SdaRel16, 4});
         },
         NoDamage,
         "has a relocation (R_PPC_SDAREL16) at 0x01000006 from a data base to a symbol outside "
         "the program"},
    };
    for (const Damage &row : rows) {
        SCOPED_TRACE(row.what);
        Program program = ReferencesProgram();
        row.program(program);
        Layout layout;
        std::string file = Build(program, &layout);
        row.file(file, layout);
        std::string why;
        Placed(file, 0x0A5E9000, why);
        EXPECT_EQ(why, row.reason);
    }
}

// The same copy of the program, placed at the link address, loads: the rows above damage only
// what they name.
TEST(ElfTest, TheUndamagedProgramLoadsAtItsLinkAddressAndElsewhere) {
    for (uint32_t address : {LinkAddress, 0x0A5E9000u}) {
        std::string why;
        Placed(Build(ReferencesProgram()), address, why);
        EXPECT_EQ(why, "");
    }
}

class ProgramFileTest : public testing::Test {
protected:
    std::string Read(const std::filesystem::path &path, std::vector<unsigned char> &bytes) {
        return host::amiga_run::ReadProgramFile(path.c_str(), bytes);
    }
    testing_support::TempRoot root_;
};

TEST_F(ProgramFileTest, APlainFileIsReadWhole) {
    const std::string contents = Build(ReferencesProgram());
    TempRoot::Write(root_.path() / "program", contents);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(Read(root_.path() / "program", bytes), "");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), contents);
}

TEST_F(ProgramFileTest, WhatIsNoPlainFileIsRefusedByItsKind) {
    std::filesystem::create_directory(root_.path() / "drawer");
    std::filesystem::create_symlink("/dev/zero", root_.path() / "zeros");
    const struct {
        std::filesystem::path path;
        std::string reason;
    } rows[] = {
        {root_.path() / "drawer", "is a drawer, not a program"},
        {"/dev/null", "is a device, not a program"},
        {root_.path() / "zeros", "is a device, not a program"},
        {root_.path() / "missing", "cannot be opened (No such file or directory)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path.string());
        std::vector<unsigned char> bytes;
        EXPECT_EQ(Read(row.path, bytes), row.reason);
        EXPECT_TRUE(bytes.empty());
    }
}

// A FIFO that no one writes would hold an open for reading for ever.
TEST_F(ProgramFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::filesystem::path fifo = root_.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::vector<unsigned char> bytes;
    auto reading = std::async(std::launch::async, [&] { return Read(fifo, bytes); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the read waits for a writer";
        close(open(fifo.c_str(), O_WRONLY)); // let it go
    }
    EXPECT_EQ(reading.get(), "is a FIFO, not a program");
}

// Sparse files: their size alone must refuse them, before anything is read or allocated.
TEST_F(ProgramFileTest, AFileLargerThanAnyProgramIsRefusedBeforeItIsRead) {
    for (uint64_t size : {uint64_t{host::amiga_run::LargestProgram} + 1, uint64_t{3} << 30}) {
        SCOPED_TRACE(size);
        const std::filesystem::path path = root_.path() / "large";
        TempRoot::Write(path, "\177ELF");
        std::filesystem::resize_file(path, size);
        std::vector<unsigned char> bytes;
        EXPECT_EQ(Read(path, bytes), "is larger than any program");
        EXPECT_EQ(bytes.capacity(), 0u);
    }
}

} // namespace
