// A builder of small ELF32 big-endian PowerPC executables for the loader's tests and its fuzzer's
// seeds: segments of instruction words, the relocations the platform's linker would have kept for
// them, and where each part lies, for the tests that damage the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace elf_image {

constexpr uint32_t LinkAddress = 0x01000000; // where the platform's linker puts a program

// Offsets inside the headers, for the tests that damage them.
constexpr size_t HeaderSize = 52;
constexpr size_t ProgramHeaderSize = 32;
constexpr size_t SectionHeaderSize = 40;
constexpr size_t RelocationSize = 12;

struct Segment {
    uint32_t address;
    std::vector<uint32_t> words;
    uint32_t zeroFill = 0; // bytes of memory past the words
};

// Symbol 0 is none; 1 to n are the sections of segments 0 to n-1 (their value the segment's
// address); the program's own symbols follow.
struct Symbol {
    uint32_t value;
    uint16_t section; // 1 to n for a segment's section, or 0xFFF1 for an absolute symbol
};

struct Relocation {
    uint32_t place;
    uint32_t type;
    uint32_t symbol;
    int32_t addend = 0;
};

struct Program {
    std::vector<Segment> segments;
    uint32_t entry = LinkAddress;
    std::vector<Symbol> symbols;
    std::vector<Relocation> relocations; // kept for the first segment's section
    // Relocations kept for a section of debugging information, which is not loaded.
    std::vector<Relocation> debugRelocations;
    bool sections = true; // false: no section headers, as from a linker run without -q
};

// Where the parts of a built file lie.
struct Layout {
    size_t programHeaders = 0; // header i at programHeaders + ProgramHeaderSize * i
    size_t sectionHeaders = 0; // header i at sectionHeaders + SectionHeaderSize * i
    std::vector<size_t> segmentData;
    size_t symbols = 0;     // the symbol table's entries
    size_t relocations = 0; // the first table's entries
    uint32_t symbolSection = 0;
    uint32_t relocationSection = 0;
};

std::string Build(const Program &program, Layout *layout = nullptr);

// Writes value big-endian into bytes bytes of file at at.
void Put(std::string &file, size_t at, uint32_t value, int bytes);

// The instructions the test programs are made of.
namespace ppc {
constexpr uint32_t Blr = 0x4E800020;
constexpr uint32_t Bnelr = 0x4C820020;
constexpr uint32_t Li(int d, int16_t value) {
    return 0x38000000u | d << 21 | static_cast<uint16_t>(value);
}
constexpr uint32_t Lis(int d, uint16_t value) {
    return 0x3C000000u | d << 21 | value;
}
constexpr uint32_t Addi(int d, int a, int16_t value) {
    return 0x38000000u | d << 21 | a << 16 | static_cast<uint16_t>(value);
}
constexpr uint32_t Lwz(int d, int a, int16_t offset) {
    return 0x80000000u | d << 21 | a << 16 | static_cast<uint16_t>(offset);
}
constexpr uint32_t Add(int d, int a, int b) {
    return 0x7C000214u | d << 21 | a << 16 | b << 11;
}
constexpr uint32_t Mr(int a, int s) {
    return 0x7C000378u | s << 21 | a << 16 | s << 11;
}
constexpr uint32_t Cmpw(int a, int b) {
    return 0x7C000000u | a << 16 | b << 11;
}
constexpr uint32_t Cmpwi(int a, int16_t value) {
    return 0x2C000000u | a << 16 | static_cast<uint16_t>(value);
}
constexpr uint32_t Mflr(int d) {
    return 0x7C0802A6u | d << 21;
}
constexpr uint32_t Mtlr(int s) {
    return 0x7C0803A6u | s << 21;
}
// bl to the word distance words away: 0 when a relocation gives the distance.
constexpr uint32_t Bl(int32_t distance) {
    return 0x48000001u | (static_cast<uint32_t>(distance) & 0x03FFFFFCu);
}
constexpr uint32_t Rlwinm(int a, int s, int shift, int first, int last) {
    return 0x54000000u | s << 21 | a << 16 | shift << 11 | first << 6 | last << 1;
}
} // namespace ppc

} // namespace elf_image
