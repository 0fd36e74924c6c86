// The one way the host ends on a programmer error: the file and line of the check, and why.
#include "host/core/programmer_error.h"

#include <cstdio>
#include <cstdlib>

namespace host {

void ProgrammerError(const char *file, int line, const char *message) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message);
    std::abort();
}

} // namespace host
