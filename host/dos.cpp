// dos.library on the host: locks on the files and drawers of the volume mapping, the tick
// pause and formatted output. Reached through IDOS (the start-up code's) and the set's IDos.
#include "host/dos.h"
#include "host/core/clock.h"
#include "host/core/libraries.h"
#include "host/core/paths.h"
#include "host/core/programmer_error.h"
#include "host/exec/format.h"

#include <interfaces/dos.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace host {
namespace {

// A lock stands for an existing file or drawer; BPTR is the address of one of these.
struct FileLock {
    std::filesystem::path path;
    LONG accessMode;
};

// Never destroyed, so an UnLock at exit still finds it.
std::set<FileLock *> &Locks() {
    static std::set<FileLock *> &locks = *new std::set<FileLock *>;
    return locks;
}

BPTR Lock(CONST_STRPTR name, LONG accessMode) {
    if (name == nullptr) {
        return ZERO;
    }
    std::optional<std::filesystem::path> path = ResolvePath(name);
    std::error_code error;
    if (!path || !std::filesystem::exists(*path, error)) {
        return ZERO;
    }
    auto *lock = new FileLock{*path, accessMode};
    Locks().insert(lock);
    return reinterpret_cast<BPTR>(lock);
}

void UnLock(BPTR lock) {
    if (lock == ZERO) {
        return;
    }
    auto *fileLock = reinterpret_cast<FileLock *>(lock);
    if (Locks().erase(fileLock) == 0) {
        HOST_PROGRAMMER_ERROR("UnLock of a lock that is not held");
    }
    delete fileLock;
}

void Delay(ULONG ticks) {
    SleepTicks(ticks);
}

// Formats as the platform's Printf does, and refuses as a programmer error what the platform
// would print wrong or not at all (a %i, a number without "l"): each argument is a 32-bit
// LONG or a text's address. Written through the C library's stdout stream, so that it keeps its
// place among printf's output.
LONG Printf(CONST_STRPTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const NextArgument next = [&arguments](char conversion) -> uintptr_t {
        if (conversion == 's') {
            return reinterpret_cast<uintptr_t>(va_arg(arguments, const char *));
        }
        return static_cast<ULONG>(va_arg(arguments, LONG));
    };
    const std::string text = FormatText(format, next, FormatRules::Strict);
    va_end(arguments);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return static_cast<LONG>(text.size());
}

} // namespace

struct Interface *DosMainInterface() {
    static DOSIFace iface = {
        .Data = {},
#define HOST_CALL(name, offset, function) .name = function,
#include "host/dos.def"
    };
    return reinterpret_cast<Interface *>(&iface);
}

int LockCount() {
    return static_cast<int>(Locks().size());
}

} // namespace host
