// Reads a platform executable and places it by the relocations its linker kept. Every field the
// file gives is checked against the file's size and the address space before it is used, so a
// damaged file is refused with the reason, not run.
//
// The program is placed as one block: its segments keep the distances they were linked at, as
// the platform's loader keeps them, so a field relative to another part of the program (a branch,
// a switch table's REL32 entry, an offset from the small-data base) holds as linked, and the rest
// are computed anew from their symbol and addend.
#include "host/amiga_run/elf.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::amiga_run {
namespace {

constexpr uint16_t ExecutableType = 2; // ET_EXEC
constexpr uint16_t PowerPC = 20;       // EM_PPC
constexpr uint32_t HeaderSize = 52;
constexpr uint32_t ProgramHeaderSize = 32;
constexpr uint32_t SectionHeaderSize = 40;
constexpr uint32_t SymbolSize = 16;
constexpr uint32_t RelocationSize = 12;
constexpr uint32_t LoadSegment = 1;               // PT_LOAD
constexpr uint32_t SymbolTable = 2;               // SHT_SYMTAB
constexpr uint32_t RelocationsWithAddends = 4;    // SHT_RELA
constexpr uint32_t NoBits = 8;                    // SHT_NOBITS
constexpr uint32_t RelocationsWithoutAddends = 9; // SHT_REL
constexpr uint32_t DynamicSymbolTable = 11;       // SHT_DYNSYM
constexpr uint32_t Allocated = 2;                 // SHF_ALLOC
constexpr uint16_t UndefinedSection = 0;          // SHN_UNDEF
constexpr uint16_t AbsoluteSection = 0xFFF1;      // SHN_ABS

// How a relocation's field takes its value.
enum class Field : uint8_t {
    None,     // nothing is written
    Word,     // all 32 bits
    Half,     // 16 bits that must hold the value
    Low,      // the low 16 bits
    High,     // the high 16 bits
    Adjusted, // the high 16 bits, plus one when the low half is negative as a signed number
    Branch24, // bits 6..29 of an I-form branch: a word's distance, signed
    Branch14, // bits 16..29 of a B-form branch: a word's distance, signed
    FromBase, // 16 bits from a data base that moves with the program: kept as linked
};

struct RelocationType {
    uint32_t type;
    const char *name;
    Field field;
    bool relative; // the field holds the value's distance from the place
    bool addend;   // the addend is part of the value
};

// The relocations the platform's linker writes into an executable.
// clang-format off
constexpr RelocationType RelocationTypes[] = {
    // type name                     field             relative addend
    {1,   "R_PPC_ADDR32",            Field::Word,      false,   true},
    {4,   "R_PPC_ADDR16_LO",         Field::Low,       false,   true},
    {6,   "R_PPC_ADDR16_HA",         Field::Adjusted,  false,   true},
    {10,  "R_PPC_REL24",             Field::Branch24,  true,    true},
    {26,  "R_PPC_REL32",             Field::Word,      true,    true},
    {0,   "R_PPC_NONE",              Field::None,      false,   true},
    {2,   "R_PPC_ADDR24",            Field::Branch24,  false,   true},
    {3,   "R_PPC_ADDR16",            Field::Half,      false,   true},
    {5,   "R_PPC_ADDR16_HI",         Field::High,      false,   true},
    {7,   "R_PPC_ADDR14",            Field::Branch14,  false,   true},
    {8,   "R_PPC_ADDR14_BRTAKEN",    Field::Branch14,  false,   true},
    {9,   "R_PPC_ADDR14_BRNTAKEN",   Field::Branch14,  false,   true},
    {11,  "R_PPC_REL14",             Field::Branch14,  true,    true},
    {12,  "R_PPC_REL14_BRTAKEN",     Field::Branch14,  true,    true},
    {13,  "R_PPC_REL14_BRNTAKEN",    Field::Branch14,  true,    true},
    // A call through the procedure linkage table, which a static link makes a direct call; the
    // addend of position-independent code's calls is the offset of its .got2 base, not part of
    // the target.
    {18,  "R_PPC_PLTREL24",          Field::Branch24,  true,    false},
    {23,  "R_PPC_LOCAL24PC",         Field::Branch24,  true,    true},
    {24,  "R_PPC_UADDR32",           Field::Word,      false,   true},
    {25,  "R_PPC_UADDR16",           Field::Half,      false,   true},
    // From _SDA_BASE_ (r13), and in -mbaserel code from _DATA_BASE_ (r2).
    {32,  "R_PPC_SDAREL16",          Field::FromBase,  false,   true},
    {211, "R_PPC_AMIGAOS_BREL_LO",   Field::FromBase,  false,   true},
    {212, "R_PPC_AMIGAOS_BREL_HI",   Field::FromBase,  false,   true},
    {213, "R_PPC_AMIGAOS_BREL_HA",   Field::FromBase,  false,   true},
    {249, "R_PPC_REL16",             Field::Half,      true,    true},
    {250, "R_PPC_REL16_LO",          Field::Low,       true,    true},
    {251, "R_PPC_REL16_HI",          Field::High,      true,    true},
    {252, "R_PPC_REL16_HA",          Field::Adjusted,  true,    true},
};
// clang-format on

// The row of each type in RelocationTypes, plus one; 0 for a type it does not have. A type is
// the low byte of a relocation's info word.
constexpr std::array<uint8_t, 256> RowsByType = [] {
    std::array<uint8_t, 256> rows{};
    for (size_t row = 0; row < std::size(RelocationTypes); ++row) {
        rows[RelocationTypes[row].type] = static_cast<uint8_t>(row + 1);
    }
    return rows;
}();

const RelocationType *FindRelocationType(uint32_t type) {
    uint8_t row = type < RowsByType.size() ? RowsByType[type] : 0;
    return row != 0 ? &RelocationTypes[row - 1] : nullptr;
}

uint32_t FieldWidth(Field field) {
    switch (field) {
    case Field::None:
        return 0;
    case Field::Word:
    case Field::Branch24:
    case Field::Branch14:
        return 4;
    default:
        return 2;
    }
}

// The file and the program are big-endian whatever this CPU is; reading and writing byte by byte
// keeps that out of the code.
uint32_t Word(const unsigned char *at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | at[3];
}

uint16_t Half(const unsigned char *at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

void PutWord(unsigned char *at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

void PutHalf(unsigned char *at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

// Whether an area of the file lies wholly inside it.
bool InFile(uint64_t offset, uint64_t length, size_t size) {
    return offset + length <= size;
}

[[gnu::format(printf, 1, 2)]] std::string Say(const char *format, ...) {
    char line[200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return line;
}

FieldResult Write(const RelocationType &kind, uint32_t place, uint32_t value,
                  unsigned char *field) {
    uint32_t v = kind.relative ? value - place : value;
    switch (kind.field) {
    case Field::None:
    case Field::FromBase:
        break; // the base moves with the program, so the distance from it holds
    case Field::Word:
        PutWord(field, v);
        break;
    case Field::Half:
        // A distance must fit as a signed number; an address may be read either way.
        if (kind.relative ? v + 0x8000u > 0xFFFFu : (v > 0xFFFFu && v < 0xFFFF8000u)) {
            return FieldResult::DoesNotFit;
        }
        PutHalf(field, v);
        break;
    case Field::Low:
        PutHalf(field, v);
        break;
    case Field::High:
        PutHalf(field, v >> 16);
        break;
    case Field::Adjusted:
        PutHalf(field, (v + 0x8000u) >> 16);
        break;
    case Field::Branch24:
        if ((v & 3) != 0 || v + 0x02000000u > 0x03FFFFFFu) {
            return FieldResult::DoesNotFit;
        }
        PutWord(field, (Word(field) & ~0x03FFFFFCu) | (v & 0x03FFFFFCu));
        break;
    case Field::Branch14:
        // The branch's other bits, its prediction among them, stay as the linker set them.
        if ((v & 3) != 0 || v + 0x8000u > 0xFFFFu) {
            return FieldResult::DoesNotFit;
        }
        PutWord(field, (Word(field) & ~0xFFFCu) | (v & 0xFFFCu));
        break;
    }
    return FieldResult::Written;
}

std::string CheckSegments(const unsigned char *file, size_t size, LoadPlan &plan) {
    uint32_t tableAt = Word(file + 28);
    uint32_t entrySize = Half(file + 42);
    uint32_t count = Half(file + 44);
    if (entrySize < ProgramHeaderSize || !InFile(tableAt, uint64_t{entrySize} * count, size)) {
        return "has a damaged program header table";
    }
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char *header = file + tableAt + size_t{i} * entrySize;
        if (Word(header) != LoadSegment) {
            continue;
        }
        Segment segment{Word(header + 4), Word(header + 8), Word(header + 16), Word(header + 20)};
        if (segment.fileSize > segment.memorySize) {
            return Say("has a segment larger in the file than in memory (at 0x%08x)",
                       segment.address);
        }
        if (!InFile(segment.offset, segment.fileSize, size)) {
            return Say("has a segment past the end of the file (at 0x%08x)", segment.address);
        }
        if (uint64_t{segment.address} + segment.memorySize > UINT32_MAX) {
            return Say("has a segment past the end of the address space (at 0x%08x)",
                       segment.address);
        }
        if (segment.memorySize != 0) {
            plan.segments.push_back(segment);
        }
    }
    if (plan.segments.empty()) {
        return "has no loadable segment";
    }
    std::sort(plan.segments.begin(), plan.segments.end(),
              [](const Segment &a, const Segment &b) { return a.address < b.address; });
    plan.linkAddress = plan.segments.front().address;
    if (plan.linkAddress % PageSize != 0) {
        return Say("has its first segment off a page boundary (at 0x%08x)", plan.linkAddress);
    }
    uint64_t end = 0;
    for (size_t i = 0; i < plan.segments.size(); ++i) {
        const Segment &segment = plan.segments[i];
        if (i > 0 && segment.address < end) {
            return Say("has segments that overlap (at 0x%08x)", segment.address);
        }
        end = std::max<uint64_t>(end, uint64_t{segment.address} + segment.memorySize);
    }
    uint64_t span = (end - plan.linkAddress + PageSize - 1) / PageSize * PageSize;
    if (span > LargestProgram) {
        return Say("spans more memory than any program (%llu bytes)",
                   static_cast<unsigned long long>(span));
    }
    plan.span = static_cast<uint32_t>(span);
    plan.entry = Word(file + 24);
    if (plan.entry % 4 != 0) {
        return Say("has its entry point off an instruction boundary (0x%08x)", plan.entry);
    }
    for (const Segment &segment : plan.segments) {
        if (plan.entry >= segment.address &&
            uint64_t{plan.entry} + 4 <= uint64_t{segment.address} + segment.fileSize) {
            return "";
        }
    }
    return Say("has its entry point outside its segments' file bytes (0x%08x)", plan.entry);
}

std::string CheckSections(const unsigned char *file, size_t size, LoadPlan &plan) {
    uint32_t tableAt = Word(file + 32);
    uint32_t entrySize = Half(file + 46);
    uint32_t count = Half(file + 48);
    if (count == 0) {
        return "";
    }
    if (entrySize < SectionHeaderSize || !InFile(tableAt, uint64_t{entrySize} * count, size)) {
        return "has a damaged section header table";
    }
    auto header = [&](uint32_t i) { return file + tableAt + size_t{i} * entrySize; };
    plan.allocated.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t type = Word(header(i) + 4);
        if (type != NoBits && !InFile(Word(header(i) + 16), Word(header(i) + 20), size)) {
            return Say("has a section past the end of the file (section %u)", i);
        }
        plan.allocated[i] = (Word(header(i) + 8) & Allocated) != 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t type = Word(header(i) + 4);
        if (type != RelocationsWithAddends && type != RelocationsWithoutAddends) {
            continue;
        }
        uint32_t target = Word(header(i) + 28);
        if (target >= count) {
            return Say("has relocations for a section it does not have (section %u)", i);
        }
        if (!plan.allocated[target]) {
            continue; // debugging information: nothing of it is loaded
        }
        if (type == RelocationsWithoutAddends) {
            return Say("has relocations without addends, which PowerPC does not use (section %u)",
                       i);
        }
        uint32_t symbols = Word(header(i) + 24);
        if (Word(header(i) + 36) != RelocationSize || symbols >= count ||
            (Word(header(symbols) + 4) != SymbolTable &&
             Word(header(symbols) + 4) != DynamicSymbolTable) ||
            Word(header(symbols) + 36) != SymbolSize) {
            return Say("has a damaged relocation table (section %u)", i);
        }
        plan.relocations.push_back(
            RelocationTable{Word(header(i) + 16), Word(header(i) + 20) / RelocationSize,
                            Word(header(symbols) + 16), Word(header(symbols) + 20) / SymbolSize});
    }
    return "";
}

} // namespace

std::string ReadProgramFile(const char *path, std::vector<unsigned char> &bytes) {
    // A file past what this process can even count (EOVERFLOW) is as much too large.
    const char *const TooLarge = "is larger than any program";
    // Not blocking: a FIFO opens at once and is then refused by its type, rather than waiting
    // for a writer.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == EOVERFLOW ? TooLarge : Say("cannot be opened (%s)", std::strerror(errno));
    }
    struct stat status;
    std::string why;
    if (fstat(fd, &status) != 0) {
        why = errno == EOVERFLOW ? TooLarge : Say("cannot be read (%s)", std::strerror(errno));
    } else if (S_ISDIR(status.st_mode)) {
        why = "is a drawer, not a program";
    } else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        why = "is a device, not a program";
    } else if (S_ISFIFO(status.st_mode)) {
        why = "is a FIFO, not a program";
    } else if (!S_ISREG(status.st_mode)) {
        why = "is not a plain file";
    } else if (static_cast<uint64_t>(status.st_size) > LargestProgram) {
        why = TooLarge;
    }
    if (!why.empty()) {
        close(fd);
        return why;
    }
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            why = got < 0 ? Say("cannot be read (%s)", std::strerror(errno))
                          : "became shorter while it was read";
            break;
        }
        done += static_cast<size_t>(got);
    }
    close(fd);
    return why;
}

std::string ReadLoadPlan(const unsigned char *file, size_t size, LoadPlan &plan) {
    plan = LoadPlan();
    if (size < HeaderSize || std::memcmp(file, "\177ELF", 4) != 0 || file[4] != 1 || file[5] != 2 ||
        Half(file + 18) != PowerPC) {
        return "is not an ELF32 big-endian PowerPC file";
    }
    if (Half(file + 16) != ExecutableType) {
        return "is not an executable";
    }
    std::string why = CheckSegments(file, size, plan);
    if (why.empty()) {
        why = CheckSections(file, size, plan);
    }
    return why;
}

std::string PlaceProgram(const LoadPlan &plan, const unsigned char *file, uint32_t address,
                         unsigned char *block) {
    uint32_t delta = address - plan.linkAddress;
    if (delta != 0 && plan.relocations.empty()) {
        return Say("was linked without its relocations (-q), so it runs only at 0x%08x",
                   plan.linkAddress);
    }
    for (const Segment &segment : plan.segments) {
        std::memcpy(block + (segment.address - plan.linkAddress), file + segment.offset,
                    segment.fileSize);
    }
    // What the loop reads of the plan, in locals: each field it writes would otherwise make
    // them be read again.
    const uint32_t linkAddress = plan.linkAddress;
    const size_t sections = plan.allocated.size();
    const Segment *holder = nullptr; // of the last relocation's place
    for (const RelocationTable &table : plan.relocations) {
        const uint32_t count = table.count, symbolCount = table.symbolCount;
        const unsigned char *const entries = file + table.offset;
        const unsigned char *const symbols = file + table.symbols;
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char *entry = entries + size_t{i} * RelocationSize;
            uint32_t place = Word(entry);
            uint32_t type = Word(entry + 4) & 0xFF;
            uint32_t symbol = Word(entry + 4) >> 8;
            const RelocationType *kind = FindRelocationType(type);
            if (kind == nullptr) {
                return Say("has a relocation of a type this loader does not know (%u) at 0x%08x",
                           type, place);
            }
            if (kind->field == Field::None) {
                continue;
            }
            if (symbol >= symbolCount) {
                return Say("has a relocation at 0x%08x to a symbol its table does not have", place);
            }
            const unsigned char *symbolEntry = symbols + size_t{symbol} * SymbolSize;
            uint32_t value = Word(symbolEntry + 4);
            uint16_t section = Half(symbolEntry + 14);
            bool moves = false;
            if (section != UndefinedSection && section != AbsoluteSection) {
                if (section >= sections) {
                    return Say("has a relocation at 0x%08x to a symbol of no section it has",
                               place);
                }
                moves = plan.allocated[section];
            }
            uint32_t width = FieldWidth(kind->field);
            auto holds = [&](const Segment &segment) {
                uint32_t into = place - segment.address;
                return place >= segment.address && into <= segment.fileSize &&
                       segment.fileSize - into >= width;
            };
            // A table's places lie mostly in one segment: the last one's is looked at first.
            if (holder == nullptr || !holds(*holder)) {
                auto found = std::find_if(plan.segments.begin(), plan.segments.end(), holds);
                if (found == plan.segments.end()) {
                    return Say("has a relocation at 0x%08x outside its segments' file bytes",
                               place);
                }
                holder = &*found;
            }
            if (kind->field == Field::FromBase) {
                if (!moves) {
                    return Say("has a relocation (%s) at 0x%08x from a data base to a symbol "
                               "outside the program",
                               kind->name, place);
                }
                continue;
            }
            value += (moves ? delta : 0) + (kind->addend ? Word(entry + 8) : 0);
            if (Write(*kind, place + delta, value, block + (place - linkAddress)) !=
                FieldResult::Written) {
                return Say("has a relocation (%s) at 0x%08x that does not fit its field at "
                           "0x%08x",
                           kind->name, place, address);
            }
        }
    }
    return "";
}

FieldResult WriteField(uint32_t type, uint32_t place, uint32_t value, unsigned char *field) {
    const RelocationType *kind = FindRelocationType(type);
    return kind == nullptr ? FieldResult::UnknownType : Write(*kind, place, value, field);
}

} // namespace host::amiga_run
