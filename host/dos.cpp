// dos.library on the host: locks on the files and drawers of the volumes, the tick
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
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

namespace host {
namespace {

// A lock stands for an existing file or drawer, which it holds open (without reading or writing
// it), so that it goes on standing for the same object wherever that is moved; BPTR is the
// address of one of these.
struct FileLock {
    Descriptor object;
    LONG accessMode;
};

// The object a name stands for, open: on a volume, found by the volume's rules (host/core/paths.h),
// a host path as it stands.
Descriptor OpenObject(const char *name) {
    if (!IsVolumePath(name)) {
        return Descriptor(open(name, O_PATH | O_CLOEXEC));
    }
    std::optional<VolumePlace> place = FindVolumePlace(name, LastLink::Follow);
    if (!place || !place->found) {
        return Descriptor();
    }
    if (place->name.empty()) {
        return std::move(place->drawer);
    }
    return Descriptor(
        openat(place->drawer.get(), place->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

// Never destroyed, so an UnLock at exit still finds it.
std::set<FileLock *> &Locks() {
    static std::set<FileLock *> &locks = *new std::set<FileLock *>;
    return locks;
}

BPTR Lock(CONST_STRPTR name, LONG accessMode) {
    if (name == nullptr) {
        return ZERO;
    }
    Descriptor object = OpenObject(name);
    if (!object) {
        return ZERO;
    }
    auto *lock = new FileLock{std::move(object), accessMode};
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
