// The libraries the program may open and the making of their interfaces at the platform's
// layout, with the four standard members every interface has, and the end of a program that
// calls a slot the host does not serve.
#include "host/amiga_run/interfaces.h"

#include "host/amiga_run/slot_calls.h"
#include "host/core/early_end.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <strings.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

namespace host::amiga_run {
namespace {

constexpr uint32_t VersionOffset = offsetof(InterfaceData, Version);
constexpr uint32_t PositiveSizeOffset = offsetof(InterfaceData, PositiveSize);

uint32_t &WordAt(const PlatformInterface &iface, uint32_t offset) {
    return iface.words[offset / 4];
}

PlatformInterface &Self(const Slot &slot, const CallFrame &frame) {
    PlatformInterface *self = FindInterface(frame.regs[0]);
    if (self == nullptr) {
        self = const_cast<PlatformInterface *>(&OwnerOf(slot));
    }
    return *self;
}

uint32_t Obtain(const Slot &slot, const CallFrame &frame) {
    return ++WordAt(Self(slot, frame), RefCountOffset);
}

uint32_t Release(const Slot &slot, const CallFrame &frame) {
    return --WordAt(Self(slot, frame), RefCountOffset);
}

// Interfaces here are never expunged or cloned; Clone's NULL tells the caller so.
uint32_t NoInterface(const Slot &, const CallFrame &) {
    return 0;
}

// The members every interface begins with, right after the interface data.
const CallRow StandardCalls[] = {
    // clang-format off
    HOST_LOADER_ROW(FirstSlot, "Obtain", Raw<&Obtain, 1>)
    HOST_LOADER_ROW(FirstSlot + 4, "Release", Raw<&Release, 1>)
    HOST_LOADER_ROW(FirstSlot + 8, "Expunge", Raw<&NoInterface, 1>)
    HOST_LOADER_ROW(FirstSlot + 12, "Clone", Raw<&NoInterface, 1>)
    // clang-format on
    {0, nullptr, nullptr, nullptr},
};

std::map<uint32_t, PlatformInterface *> &Interfaces() {
    static std::map<uint32_t, PlatformInterface *> interfaces;
    return interfaces;
}

size_t RoundToPages(size_t size) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// The register that holds the address of the instruction a signal came at, in the saved context.
constexpr int InstructionAddress = 32;

// A program that called a slot not served ran into the slot's unserved region: it ends there,
// told which call it made. Any other fault is the program's own and ends it as before.
void EndUnservedCall(int signal, siginfo_t *, void *context) {
    const auto *registers = static_cast<const ucontext_t *>(context)->uc_mcontext.uc_regs;
    const auto address = static_cast<uint32_t>(registers->gregs[InstructionAddress]);
    for (const auto &[words, iface] : Interfaces()) {
        if (address - iface->unserved >= iface->library->size) {
            continue;
        }
        const uint32_t offset = address - iface->unserved;
        const char *library = iface->library->name;
        if (const char *name = CallName(*iface->library, offset)) {
            std::fprintf(stderr,
                         "amiga-run: the program called %s's %s (offset %u), which this host "
                         "does not provide\n",
                         library, name, static_cast<unsigned>(offset));
        } else {
            std::fprintf(stderr,
                         "amiga-run: the program called %s's call at offset %u, which this host "
                         "does not provide\n",
                         library, static_cast<unsigned>(offset));
        }
        EndProgram(20);
    }
    std::signal(signal, SIG_DFL);
}

// Once per run, before the first interface: a call of a slot not served ends the program on the
// stack of its own that a signal handler here runs on.
void CatchUnservedCalls() {
    static bool caught = false;
    if (caught) {
        return;
    }
    caught = true;
    const size_t size = 64 * 1024;
    stack_t stack{};
    stack.ss_sp = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    stack.ss_size = size;
    struct sigaction action {};
    action.sa_sigaction = reinterpret_cast<void (*)(int, siginfo_t *, void *)>(
        static_cast<uintptr_t>(HostSignalEntry(EndUnservedCall)));
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    if (stack.ss_sp == MAP_FAILED || sigaltstack(&stack, nullptr) != 0 ||
        sigaction(SIGSEGV, &action, nullptr) != 0) {
        std::fputs("amiga-run: no way to catch a call this host does not provide\n", stderr);
        std::exit(20);
    }
}

} // namespace

// The libraries of host/core/libraries.def, each with its table of calls.
const PlatformLibrary PlatformLibraries[] = {
#define HOST_LIBRARY(name, version, revision, size, mainInterface, held, calls)                    \
    {name, version, revision, size, calls, false},
#define LOADER_LIBRARY(name, version, revision, size, calls)                                       \
    {name, version, revision, size, calls, true},
#include "host/core/libraries.def"
    {nullptr, 0, 0, 0, nullptr, false},
};

const PlatformLibrary *FindPlatformLibrary(const char *name) {
    for (const PlatformLibrary *library = PlatformLibraries; library->name != nullptr; ++library) {
        if (strcasecmp(library->name, name) == 0) {
            return library;
        }
    }
    return nullptr;
}

const char *CallName(const PlatformLibrary &library, uint32_t offset) {
    for (const CallRow *rows : {StandardCalls, library.calls}) {
        for (const CallRow *row = rows; row->name != nullptr; ++row) {
            if (row->offset == offset) {
                return row->name;
            }
        }
    }
    return nullptr;
}

PlatformInterface *MakeInterface(const PlatformLibrary *library, uint32_t libraryBase,
                                 struct Interface *host) {
    CatchUnservedCalls();
    auto *iface = new PlatformInterface{};
    iface->words = static_cast<uint32_t *>(std::calloc(library->size / 4, 4));
    iface->library = library;
    iface->host = host;
    WordAt(*iface, LibBaseOffset) = libraryBase;
    WordAt(*iface, VersionOffset) = 1;
    WordAt(*iface, PositiveSizeOffset) = library->size;
    void *unserved = mmap(nullptr, RoundToPages(library->size), PROT_NONE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (unserved == MAP_FAILED) {
        std::fprintf(stderr, "amiga-run: no room for the interface of %s\n", library->name);
        std::exit(20);
    }
    iface->unserved = ToWord(unserved);
    // Through locals: a store to a slot would otherwise make the interface be read again.
    uint32_t *const words = iface->words;
    const uint32_t first = iface->unserved, size = library->size;
    for (uint32_t offset = FirstSlot; offset + 4 <= size; offset += 4) {
        words[offset / 4] = first + offset;
    }
    // The stubs point into the slots, which therefore never move.
    size_t served = 0;
    for (const CallRow *rows : {StandardCalls, library->calls}) {
        for (const CallRow *row = rows; row->name != nullptr; ++row) {
            served += row->call != nullptr ? 1 : 0;
        }
    }
    iface->slots.reserve(served);
    for (const CallRow *rows : {StandardCalls, library->calls}) {
        for (const CallRow *row = rows; row->name != nullptr; ++row) {
            if (row->call != nullptr) {
                iface->slots.push_back(Slot{nullptr, iface, library->name, row, row->call});
                WordAt(*iface, row->offset) = MakeStub(&iface->slots.back());
            }
        }
    }
    Interfaces()[ToWord(iface->words)] = iface;
    return iface;
}

PlatformInterface *FindInterface(uint32_t address) {
    auto it = Interfaces().find(address);
    return it == Interfaces().end() ? nullptr : it->second;
}

} // namespace host::amiga_run
