// The crossing between the program's code and the host's. The program runs on a stack of its
// own with its own r2 and r13; the host's code needs the host's r2 (glibc's thread pointer) and
// r13 (the small-data base). Every slot of every interface the program is given is a small stub
// that switches to the host's registers and stack, calls the slot's host call and switches back;
// calls the other way (the program's entry, its main()) go through CallProgram. A slot the host
// does not serve has no stub (see interfaces.h).
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

namespace host::amiga_run {

// What the program handed over in one call: its argument registers r3..r10, its floating-point
// argument registers f1..f8 right after them (the register save area of a variadic call), and
// the parameter area of its stack frame, where its compiler puts the arguments past r10 and
// every variadic argument of a linear call.
struct CallFrame {
    uint32_t *regs;
    const uint32_t *stack;
};

struct Slot;
// A slot's host call; its result goes back in r3.
using SlotCall = uint32_t (*)(const Slot &slot, const CallFrame &frame);
// Writes a call's arguments and result as the trace shows them, ("dos.library", 51) = 0x0103a2c0,
// or its arguments alone for a call that gave no result.
using ShowCall = void (*)(const CallFrame &frame, const uint32_t *result, std::string &line);

// One call of a library's interface, a row of its table (host/core/call_rows.h).
struct CallRow {
    uint32_t offset; // in the interface
    const char *name;
    SlotCall call; // nullptr: a call the host does not provide
    ShowCall show;
};

// One slot the host serves, as its stub hands it to the host.
struct Slot {
    void *crossing;      // filled in by MakeStub; the stub's assembly reads it first
    const void *owner;   // the interface the slot belongs to (see interfaces.h)
    const char *library; // the name of the library it belongs to
    const CallRow *row;
    SlotCall call; // the row's, at hand for the crossing
};

// The program's stack, from its lowest address to the one past its highest.
struct ProgramStack {
    uint32_t lower;
    uint32_t upper;
};

// Sets up the crossing: the host's registers as they are now and a stack of the given size for
// the program, and, with AMIGA_HOST_TRACE=calls, the trace of every crossing. Once per run,
// before anything else here. Gives where the stack lies.
ProgramStack PrepareCrossing(uint32_t programStackSize);

// The address of code that calls handler, a signal handler, with the host's r2 and r13 whatever
// the registers held when the signal came.
uint32_t HostSignalEntry(void (*handler)(int, siginfo_t *, void *));

// The address of a new stub that calls slot's host call; slot must live as long as the run.
uint32_t MakeStub(Slot *slot);

// Calls the program's function at address with up to four arguments, on the program's stack
// and with its registers; returns its r3.
uint32_t CallProgram(uint32_t address, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0,
                     uint32_t d = 0);

} // namespace host::amiga_run
