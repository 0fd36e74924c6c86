// dos.library on the host: locks on the files and drawers of the volume mapping, the process's
// current drawer, the tick pause and formatted output. Reached through IDOS (the start-up
// code's) and the set's IDos.
#include "host/dos.h"
#include "host/core/clock.h"
#include "host/core/libraries.h"
#include "host/core/paths.h"
#include "host/core/programmer_error.h"
#include "host/exec.h"
#include "host/exec/format.h"

#include <dos/dosextens.h>
#include <interfaces/dos.h>
#include <interfaces/exec.h>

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

// A new lock on the open object, held until its UnLock.
BPTR HoldLock(Descriptor object, LONG accessMode) {
    auto *lock = new FileLock{std::move(object), accessMode};
    Locks().insert(lock);
    return reinterpret_cast<BPTR>(lock);
}

BPTR Lock(CONST_STRPTR name, LONG accessMode) {
    if (name == nullptr) {
        return ZERO;
    }
    Descriptor object = OpenObject(name);
    if (!object) {
        return ZERO;
    }
    return HoldLock(std::move(object), accessMode);
}

// The lock, which a call that takes one may be given only while it is held.
FileLock *HeldLock(BPTR lock, const char *notHeld) {
    auto *fileLock = reinterpret_cast<FileLock *>(lock);
    if (Locks().count(fileLock) == 0) {
        HOST_PROGRAMMER_ERROR(notHeld);
    }
    return fileLock;
}

// The platform duplicates shared locks only; ZERO, the boot volume's root, stays ZERO.
BPTR DupLock(BPTR lock) {
    if (lock == ZERO) {
        return ZERO;
    }
    FileLock *original = HeldLock(lock, "DupLock of a lock that is not held");
    if (original->accessMode == EXCLUSIVE_LOCK) {
        return ZERO;
    }
    Descriptor object(fcntl(original->object.get(), F_DUPFD_CLOEXEC, 0));
    if (!object) {
        return ZERO;
    }
    return HoldLock(std::move(object), SHARED_LOCK);
}

// The process's current drawer is the host's working directory too, so that a name without a
// volume, which is a host path, is found in it, as on the platform. ZERO stands for the
// directory the process started in.
BPTR SetCurrentDir(BPTR lock) {
    static const Descriptor started(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    const Descriptor &drawer =
        lock == ZERO ? started : HeldLock(lock, "SetCurrentDir of a lock that is not held")->object;
    if (fchdir(drawer.get()) != 0) {
        return ZERO;
    }
    auto *process = reinterpret_cast<Process *>(Exec()->FindTask(nullptr));
    const BPTR old = process->pr_CurrentDir;
    process->pr_CurrentDir = lock;
    return old;
}

void UnLock(BPTR lock) {
    if (lock == ZERO) {
        return;
    }
    FileLock *fileLock = HeldLock(lock, "UnLock of a lock that is not held");
    Locks().erase(fileLock);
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

bool IsLockHeld(BPTR lock) {
    return Locks().count(reinterpret_cast<FileLock *>(lock)) != 0;
}

} // namespace host
