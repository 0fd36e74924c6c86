// The loading of a platform executable: an ELF32 big-endian PowerPC executable, its segments
// mapped at the addresses it was linked for.
#pragma once

#include <cstdint>
#include <string>

namespace host::loader {

struct LoadedProgram {
    uint32_t entry = 0; // its _start; 0 when it did not load
    std::string error;  // why not, one line
};

LoadedProgram LoadExecutable(const char *path);

} // namespace host::loader
