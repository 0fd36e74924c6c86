// The file: its header, the program headers, each segment's words, the symbol and string tables,
// the relocation tables, a section of debugging information when it has relocations, and the
// section headers last.
#include "tests/host/amiga_run/elf_image.h"

namespace elf_image {
namespace {

constexpr uint32_t LoadSegment = 1;
constexpr uint32_t ReadWriteExecute = 7;
constexpr uint32_t ProgramBits = 1, SymbolTable = 2, StringTable = 3, RelocationTable = 4;
constexpr uint32_t AllocatedWritableCode = 1 | 2 | 4; // SHF_WRITE | SHF_ALLOC | SHF_EXECINSTR
constexpr uint8_t SectionSymbol = 3;

struct Section {
    uint32_t type, flags, address, offset, size, link, info, entrySize;
};

void Append(std::string &file, uint32_t value, int bytes) {
    file.append(static_cast<size_t>(bytes), '\0');
    Put(file, file.size() - static_cast<size_t>(bytes), value, bytes);
}

void AppendRelocations(std::string &file, const std::vector<Relocation> &relocations) {
    for (const Relocation &relocation : relocations) {
        Append(file, relocation.place, 4);
        Append(file, relocation.symbol << 8 | relocation.type, 4);
        Append(file, static_cast<uint32_t>(relocation.addend), 4);
    }
}

} // namespace

void Put(std::string &file, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        file[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
    }
}

std::string Build(const Program &program, Layout *layout) {
    Layout where;
    const auto count = static_cast<uint32_t>(program.segments.size());
    std::string file(HeaderSize, '\0');
    file.replace(0, 4, "\177ELF");
    file[4] = 1; // 32-bit
    file[5] = 2; // big-endian
    file[6] = 1;
    Put(file, 16, 2, 2);  // an executable
    Put(file, 18, 20, 2); // PowerPC
    Put(file, 20, 1, 4);
    Put(file, 24, program.entry, 4);
    Put(file, 28, HeaderSize, 4);
    Put(file, 40, HeaderSize, 2);
    Put(file, 42, ProgramHeaderSize, 2);
    Put(file, 44, count, 2);
    where.programHeaders = file.size();
    file.append(ProgramHeaderSize * count, '\0');

    std::vector<Section> sections(1, Section{});
    for (uint32_t i = 0; i < count; ++i) {
        const Segment &segment = program.segments[i];
        const auto size = static_cast<uint32_t>(4 * segment.words.size());
        const size_t header = where.programHeaders + ProgramHeaderSize * i;
        where.segmentData.push_back(file.size());
        Put(file, header, LoadSegment, 4);
        Put(file, header + 4, static_cast<uint32_t>(file.size()), 4);
        Put(file, header + 8, segment.address, 4);
        Put(file, header + 12, segment.address, 4);
        Put(file, header + 16, size, 4);
        Put(file, header + 20, size + segment.zeroFill, 4);
        Put(file, header + 24, ReadWriteExecute, 4);
        Put(file, header + 28, 0x10000, 4);
        sections.push_back(Section{ProgramBits, AllocatedWritableCode, segment.address,
                                   static_cast<uint32_t>(file.size()), size, 0, 0, 0});
        for (uint32_t word : segment.words) {
            Append(file, word, 4);
        }
    }
    if (program.sections) {
        where.symbolSection = static_cast<uint32_t>(sections.size());
        where.symbols = file.size();
        file.append(16, '\0');
        std::vector<Symbol> symbols;
        for (uint32_t i = 0; i < count; ++i) {
            symbols.push_back(Symbol{program.segments[i].address, static_cast<uint16_t>(i + 1)});
        }
        symbols.insert(symbols.end(), program.symbols.begin(), program.symbols.end());
        for (size_t i = 0; i < symbols.size(); ++i) {
            Append(file, 0, 4);
            Append(file, symbols[i].value, 4);
            Append(file, 0, 4);
            Append(file, i < count ? SectionSymbol : 0, 1);
            Append(file, 0, 1);
            Append(file, symbols[i].section, 2);
        }
        const auto symbolBytes = static_cast<uint32_t>(file.size() - where.symbols);
        sections.push_back(Section{SymbolTable, 0, 0, static_cast<uint32_t>(where.symbols),
                                   symbolBytes, where.symbolSection + 1, 1, 16});
        sections.push_back(
            Section{StringTable, 0, 0, static_cast<uint32_t>(file.size()), 1, 0, 0, 0});
        file.append(1, '\0');

        where.relocationSection = static_cast<uint32_t>(sections.size());
        where.relocations = file.size();
        AppendRelocations(file, program.relocations);
        sections.push_back(Section{RelocationTable, 0, 0, static_cast<uint32_t>(where.relocations),
                                   static_cast<uint32_t>(file.size() - where.relocations),
                                   where.symbolSection, 1, RelocationSize});
        if (!program.debugRelocations.empty()) {
            const auto debug = static_cast<uint32_t>(sections.size());
            sections.push_back(
                Section{ProgramBits, 0, 0, static_cast<uint32_t>(file.size()), 4, 0, 0, 0});
            file.append(4, '\0');
            const size_t at = file.size();
            AppendRelocations(file, program.debugRelocations);
            sections.push_back(Section{RelocationTable, 0, 0, static_cast<uint32_t>(at),
                                       static_cast<uint32_t>(file.size() - at), where.symbolSection,
                                       debug, RelocationSize});
        }
        where.sectionHeaders = file.size();
        Put(file, 32, static_cast<uint32_t>(where.sectionHeaders), 4);
        Put(file, 46, SectionHeaderSize, 2);
        Put(file, 48, static_cast<uint32_t>(sections.size()), 2);
        for (const Section &section : sections) {
            Append(file, 0, 4);
            Append(file, section.type, 4);
            Append(file, section.flags, 4);
            Append(file, section.address, 4);
            Append(file, section.offset, 4);
            Append(file, section.size, 4);
            Append(file, section.link, 4);
            Append(file, section.info, 4);
            Append(file, 4, 4);
            Append(file, section.entrySize, 4);
        }
    }
    if (layout != nullptr) {
        *layout = where;
    }
    return file;
}

} // namespace elf_image
