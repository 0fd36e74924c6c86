// Writes the seeds of the ELF reader's fuzzer into the folder given: small executables of the
// shapes the loader takes, made by the tests' builder, so that the fuzzer starts from files that
// load and are placed.
#include "tests/host/amiga_run/elf_image.h"

#include <cstdio>
#include <string>

namespace {

using namespace elf_image;

constexpr uint32_t Data = LinkAddress + 0x10000;

// Three segments, one with zero fill, and a relocation of each type the loader applies.
Program EveryRelocation() {
    Program program;
    program.segments = {
        {LinkAddress, std::vector<uint32_t>(32, ppc::Bl(0))},
        {Data, {0, 42, 0, 0}, 0x2000},
        {LinkAddress + 0x30000, {ppc::Li(3, 42), ppc::Blr}},
    };
    program.symbols = {{0x1230, 0xFFF1}, {Data + 0x8000, 2}};
    // The symbols: 1 the code, 2 the data, 3 the routine, 4 an absolute one that short fields
    // reach.
    const struct {
        uint32_t type, symbol;
    } relocations[] = {
        {0, 0},  {1, 2},  {2, 4},   {3, 4},   {4, 2},   {5, 2},   {6, 2},   {7, 4},   {8, 4},
        {9, 4},  {10, 3}, {11, 1},  {12, 1},  {13, 1},  {18, 3},  {23, 3},  {24, 2},  {25, 4},
        {26, 2}, {32, 2}, {211, 2}, {212, 2}, {213, 2}, {249, 1}, {250, 2}, {251, 2}, {252, 2},
    };
    uint32_t place = LinkAddress;
    for (const auto &relocation : relocations) {
        program.relocations.push_back({place, relocation.type, relocation.symbol, 4});
        place += 4;
    }
    program.relocations.push_back({Data, 1, 1, 8});
    program.debugRelocations = {{0, 1, 1}};
    return program;
}

Program WithoutRelocations() {
    Program program;
    program.segments = {{LinkAddress, {ppc::Li(3, 42), ppc::Blr}}};
    program.sections = false;
    return program;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: elf_seeds FOLDER\n", stderr);
        return 2;
    }
    const struct {
        const char *name;
        Program program;
    } seeds[] = {{"every-relocation", EveryRelocation()}, {"no-relocations", WithoutRelocations()}};
    for (const auto &seed : seeds) {
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        const std::string file = Build(seed.program);
        std::FILE *out = std::fopen(path.c_str(), "wb");
        if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
            std::fclose(out) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
