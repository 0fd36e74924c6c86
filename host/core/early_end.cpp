// Remembers that the program was ended early, for the report at exit, which runs after.
#include "host/core/early_end.h"

#include <cstdlib>

namespace host {
namespace {

bool EndedEarly = false;

} // namespace

void EndProgram(int status) {
    EndedEarly = true;
    std::exit(status);
}

bool ProgramEndedEarly() {
    return EndedEarly;
}

} // namespace host
