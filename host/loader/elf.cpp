// Maps a platform executable as it was linked. Every field the file gives is checked against the
// file's size and the address space before it is used, so a damaged file is refused, not run.
#include "host/loader/elf.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/mman.h>
#include <vector>

namespace host::loader {
namespace {

constexpr uint16_t ExecutableType = 2; // ET_EXEC
constexpr uint16_t PowerPC = 20;       // EM_PPC
constexpr uint32_t LoadSegment = 1;    // PT_LOAD
constexpr uint32_t HeaderSize = 52;
constexpr uint32_t ProgramHeaderSize = 32;
constexpr uint32_t PageSize = 4096;
// The largest span of segments taken, far more than any program of the platform needs.
constexpr uint32_t LargestSpan = 256u << 20;

struct Segment {
    uint32_t offset, address, fileSize, memorySize;
};

// The file is big-endian, as is this host's CPU; reading byte by byte keeps that out of it.
uint32_t Big(const std::vector<unsigned char> &file, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | file[at + static_cast<size_t>(i)];
    }
    return value;
}

LoadedProgram Refused(const char *path, const std::string &why) {
    return LoadedProgram{0, std::string(path) + ": " + why};
}

} // namespace

LoadedProgram LoadExecutable(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Refused(path, "cannot be read");
    }
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (file.size() < HeaderSize || std::memcmp(file.data(), "\177ELF", 4) != 0 || file[4] != 1 ||
        file[5] != 2 || Big(file, 18, 2) != PowerPC) {
        return Refused(path, "is not an ELF32 big-endian PowerPC file");
    }
    if (Big(file, 16, 2) != ExecutableType) {
        return Refused(path, "is not an executable");
    }
    uint32_t tableAt = Big(file, 28, 4);
    uint32_t entrySize = Big(file, 42, 2);
    uint32_t count = Big(file, 44, 2);
    if (entrySize < ProgramHeaderSize ||
        uint64_t{tableAt} + uint64_t{entrySize} * count > file.size()) {
        return Refused(path, "has a damaged program header table");
    }
    std::vector<Segment> segments;
    uint64_t low = UINT64_MAX, high = 0;
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = tableAt + size_t{i} * entrySize;
        if (Big(file, at, 4) != LoadSegment) {
            continue;
        }
        Segment segment{Big(file, at + 4, 4), Big(file, at + 8, 4), Big(file, at + 16, 4),
                        Big(file, at + 20, 4)};
        if (segment.fileSize > segment.memorySize ||
            uint64_t{segment.offset} + segment.fileSize > file.size() ||
            uint64_t{segment.address} + segment.memorySize > UINT32_MAX) {
            return Refused(path, "has a damaged segment");
        }
        low = std::min<uint64_t>(low, segment.address & ~(PageSize - 1));
        high = std::max<uint64_t>(high, uint64_t{segment.address} + segment.memorySize);
        segments.push_back(segment);
    }
    uint32_t entry = Big(file, 24, 4);
    if (segments.empty() || high - low > LargestSpan || entry < low || entry >= high) {
        return Refused(path, "has no loadable code at its entry");
    }
    size_t span = static_cast<size_t>((high - low + PageSize - 1) & ~uint64_t{PageSize - 1});
    void *want = reinterpret_cast<void *>(static_cast<uintptr_t>(low));
    void *at = mmap(want, span, PROT_READ | PROT_WRITE | PROT_EXEC,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (at != want) {
        if (at != MAP_FAILED) {
            munmap(at, span);
        }
        return Refused(path, "is linked at addresses this process already uses");
    }
    for (const Segment &segment : segments) {
        std::memcpy(reinterpret_cast<void *>(static_cast<uintptr_t>(segment.address)),
                    file.data() + segment.offset, segment.fileSize);
    }
    __builtin___clear_cache(static_cast<char *>(at), static_cast<char *>(at) + span);
    return LoadedProgram{entry, ""};
}

} // namespace host::loader
