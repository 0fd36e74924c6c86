// The reading of a platform executable: an ELF32 big-endian PowerPC executable whose linker kept
// its relocations (-q, as the platform's linker is always run), and its placing at an address of
// the loader's choosing by those relocations. Everything here works on bytes in memory, on any
// CPU; only the mapping and the entry (program.cpp) need the platform's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::amiga_run {

constexpr uint32_t PageSize = 4096;
// The largest program taken, as a file and as the memory its segments span: far more than any
// program of the platform needs, and little enough to be read whole.
constexpr uint32_t LargestProgram = 256u << 20;

// One loadable segment, as linked.
struct Segment {
    uint32_t offset, address, fileSize, memorySize;
};

// A table of relocations for an allocated section, and the symbol table its entries name.
struct RelocationTable {
    uint32_t offset, count;
    uint32_t symbols, symbolCount;
};

// What the file says about laying the program out, checked against the file's size and the
// address space.
struct LoadPlan {
    uint32_t linkAddress = 0;      // where its first segment was linked, a page
    uint32_t span = 0;             // from there to the end of its last segment, in whole pages
    uint32_t entry = 0;            // as linked
    std::vector<Segment> segments; // by address
    std::vector<RelocationTable> relocations;
    std::vector<bool> allocated; // by section index: whether the section is part of the program
};

// Reads the whole file at path into bytes, after refusing what is no plain file (a drawer, a
// device, a FIFO) or is larger than any program. Returns "" or why not, as words that follow
// the file's name.
std::string ReadProgramFile(const char *path, std::vector<unsigned char> &bytes);

// Checks an executable's headers and tables and fills plan from them; returns "" or why the
// file cannot be loaded.
std::string ReadLoadPlan(const unsigned char *file, size_t size, LoadPlan &plan);

// Lays the program out in block, plan.span zeroed bytes that will lie at address (a page): each
// segment's file bytes at its place and every relocation applied for that address. Returns ""
// or why the program cannot be placed there; block holds nothing useful then.
std::string PlaceProgram(const LoadPlan &plan, const unsigned char *file, uint32_t address,
                         unsigned char *block);

enum class FieldResult { Written, UnknownType, DoesNotFit };

// Writes the field of a relocation of the given type that lies at place, for the value it
// refers to (its symbol plus, for all but PLTREL24, its addend): field points to the field's
// bytes, big-endian, and keeps the bits of the instruction around it. A field relative to a
// data base that moves with the program (SDAREL16 and the base-relative ones) keeps its bits.
FieldResult WriteField(uint32_t type, uint32_t place, uint32_t value, unsigned char *field);

} // namespace host::amiga_run
