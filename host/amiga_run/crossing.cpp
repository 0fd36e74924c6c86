// The two crossings between the program and the host, in the assembly of 32-bit PowerPC, the
// stubs that lead each slot served into the first of them, and the trace of the crossings.
#include "host/amiga_run/crossing.h"

#include "host/core/environment.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/mman.h>
#include <vector>

namespace host::amiga_run {
namespace {

// What both crossings keep between them; its offsets are spelled out in the assembly below.
struct Crossing {
    uint32_t hostR2;       //  0
    uint32_t hostR13;      //  4
    uint32_t hostStack;    //  8: the host's r1 when it last went over to the program
    uint32_t programStack; // 12: the program's r1 when it last came over to the host
    uint32_t dispatch;     // 16: the host function each stub leads to
    uint32_t programR2;    // 20
    uint32_t programR13;   // 24
};
static_assert(offsetof(Crossing, programR13) == 24);

Crossing TheCrossing;

} // namespace
} // namespace host::amiga_run

// From the program: r11 holds the slot, its first word the crossing. The entry frame on the
// program's stack keeps r3..r10 at 8, f1..f8 at 40, r2 and r13 at 104 and 108, the crossing's
// earlier programStack at 112 and the crossing at 116; the caller's parameter area begins 8
// bytes above the frame, at 136. The host's side runs on the host's stack, below where the host
// left it.
//
// To the program: r3 is the crossing, r4 the address, r5..r8 its arguments. The host's r31 holds
// the crossing across the call, as the program's code keeps r14..r31 as every PowerPC code does.
asm(R"(
    .text
    .align 2
    .globl LoaderEnterHost
    .type LoaderEnterHost, @function
LoaderEnterHost:
    stwu 1,-128(1)
    mflr 0
    stw 0,132(1)
    stw 3,8(1)
    stw 4,12(1)
    stw 5,16(1)
    stw 6,20(1)
    stw 7,24(1)
    stw 8,28(1)
    stw 9,32(1)
    stw 10,36(1)
    stfd 1,40(1)
    stfd 2,48(1)
    stfd 3,56(1)
    stfd 4,64(1)
    stfd 5,72(1)
    stfd 6,80(1)
    stfd 7,88(1)
    stfd 8,96(1)
    stw 2,104(1)
    stw 13,108(1)
    lwz 12,0(11)
    stw 12,116(1)
    lwz 0,12(12)
    stw 0,112(1)
    stw 1,12(12)
    stw 2,20(12)
    stw 13,24(12)
    lwz 2,0(12)
    lwz 13,4(12)
    mr 3,11
    addi 4,1,8
    addi 5,1,136
    lwz 0,16(12)
    mtctr 0
    mr 6,1
    lwz 1,8(12)
    stwu 1,-16(1)
    stw 6,8(1)
    bctrl
    lwz 1,8(1)
    lwz 12,116(1)
    lwz 0,112(1)
    stw 0,12(12)
    lwz 2,104(1)
    lwz 13,108(1)
    lwz 0,132(1)
    mtlr 0
    addi 1,1,128
    blr
    .size LoaderEnterHost, .-LoaderEnterHost

    .globl LoaderCallProgram
    .type LoaderCallProgram, @function
LoaderCallProgram:
    stwu 1,-32(1)
    mflr 0
    stw 0,36(1)
    stw 31,28(1)
    stw 2,8(1)
    stw 13,12(1)
    mr 31,3
    lwz 0,8(31)
    stw 0,16(1)
    stw 1,8(31)
    mtctr 4
    lwz 2,20(31)
    lwz 13,24(31)
    lwz 1,12(31)
    stwu 1,-16(1)
    mr 3,5
    mr 4,6
    mr 5,7
    mr 6,8
    bctrl
    lwz 1,8(31)
    lwz 0,16(1)
    stw 0,8(31)
    lwz 2,8(1)
    lwz 13,12(1)
    lwz 31,28(1)
    lwz 0,36(1)
    mtlr 0
    addi 1,1,32
    blr
    .size LoaderCallProgram, .-LoaderCallProgram
)");

extern "C" void LoaderEnterHost();
extern "C" uint32_t LoaderCallProgram(void *crossing, uint32_t address, uint32_t a, uint32_t b,
                                      uint32_t c, uint32_t d);

namespace host::amiga_run {
namespace {

// Each stub: lis r11,slot@h; ori r11,r11,slot@l; lis r12,entry@h; ori r12,r12,entry@l;
// mtctr r12; bctr.
constexpr size_t StubWords = 6;
constexpr size_t StubsPerBlock = 1024;

extern "C" uint32_t LoaderDispatch(const Slot *slot, uint32_t *regs, const uint32_t *stack) {
    return slot->call(*slot, CallFrame{regs, stack});
}

// The trace: one line for each crossing, written when the call comes back, with its result.
// The calls under way are kept, so that one that ends the program is written too.
struct CallUnderWay {
    const Slot *slot;
    CallFrame frame;
};

std::vector<CallUnderWay> &CallsUnderWay() {
    static std::vector<CallUnderWay> &calls = *new std::vector<CallUnderWay>;
    return calls;
}

void WriteTraceLine(const Slot &slot, const CallFrame &frame, const uint32_t *result) {
    std::string line = "amiga-run: ";
    line += slot.library;
    line += ' ';
    line += slot.row->name;
    slot.row->show(frame, result, line);
    if (result == nullptr) {
        line += ", which ended the program";
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

extern "C" uint32_t LoaderDispatchTraced(const Slot *slot, uint32_t *regs, const uint32_t *stack) {
    const CallFrame frame{regs, stack};
    CallsUnderWay().push_back({slot, frame});
    const uint32_t result = slot->call(*slot, frame);
    CallsUnderWay().pop_back();
    WriteTraceLine(*slot, frame, &result);
    return result;
}

// The calls the program was in when it ended, innermost first.
void WriteCallsUnderWay() {
    for (auto it = CallsUnderWay().rbegin(); it != CallsUnderWay().rend(); ++it) {
        WriteTraceLine(*it->slot, it->frame, nullptr);
    }
}

// AMIGA_HOST_TRACE: what to trace; only the calls over the crossing so far.
bool TracesCalls() {
    bool calls = false;
    for (std::string_view item : ListSetting("AMIGA_HOST_TRACE")) {
        if (item != "calls") {
            RefuseSetting("AMIGA_HOST_TRACE", Setting("AMIGA_HOST_TRACE"),
                          Quoted(item) + " is nothing to trace", "calls");
        }
        calls = true;
    }
    return calls;
}

uint32_t Word(const void *pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

void *MapOrEnd(size_t size, int protection, const char *what) {
    void *at = mmap(nullptr, size, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) {
        std::fprintf(stderr, "amiga-run: no memory for the %s\n", what);
        std::exit(20);
    }
    return at;
}

// Room for one more stub's words.
uint32_t *NewStub() {
    static uint32_t *block = nullptr;
    static size_t used = StubsPerBlock;
    if (used == StubsPerBlock) {
        block = static_cast<uint32_t *>(
            MapOrEnd(StubsPerBlock * StubWords * 4, PROT_READ | PROT_WRITE | PROT_EXEC, "stubs"));
        used = 0;
    }
    return block + StubWords * used++;
}

// Fills a stub: lis first,a@h; ori first,first,a@l; lis r12,b@h; ori r12,r12,b@l; mtctr r12;
// bctr. It loads a into register first and goes on at b.
uint32_t FillStub(uint32_t *stub, uint32_t first, uint32_t a, uint32_t b) {
    stub[0] = 0x3C000000u | (first << 21) | (a >> 16);
    stub[1] = 0x60000000u | (first << 21) | (first << 16) | (a & 0xFFFFu);
    stub[2] = 0x3D800000u | (b >> 16);
    stub[3] = 0x618C0000u | (b & 0xFFFFu);
    stub[4] = 0x7D8903A6u;
    stub[5] = 0x4E800420u;
    __builtin___clear_cache(reinterpret_cast<char *>(stub),
                            reinterpret_cast<char *>(stub + StubWords));
    return Word(stub);
}

} // namespace

ProgramStack PrepareCrossing(uint32_t programStackSize) {
    static_assert(sizeof(void *) == 4, "the loader runs only as a 32-bit PowerPC program");
    uint32_t r2 = 0;
    uint32_t r13 = 0;
    asm volatile("mr %0,2\n\tmr %1,13" : "=r"(r2), "=r"(r13));
    TheCrossing.hostR2 = r2;
    TheCrossing.hostR13 = r13;
    const bool traced = TracesCalls();
    TheCrossing.dispatch =
        Word(reinterpret_cast<const void *>(traced ? &LoaderDispatchTraced : &LoaderDispatch));
    if (traced) {
        std::atexit(WriteCallsUnderWay);
    }
    // The program keeps glibc's thread pointer in r2, which its code never touches, so that a
    // signal taken while it runs finds the host's.
    TheCrossing.programR2 = r2;
    TheCrossing.programR13 = 0;
    // A guard page below the stack ends a program that overruns it.
    const size_t guard = 4096;
    auto *base = static_cast<unsigned char *>(
        MapOrEnd(programStackSize + guard, PROT_READ | PROT_WRITE, "program's stack"));
    mprotect(base, guard, PROT_NONE);
    const ProgramStack stack{Word(base + guard), Word(base + guard + programStackSize)};
    // Room above the first frame for the words its callee saves in its caller's frame.
    TheCrossing.programStack = stack.upper - 64;
    return stack;
}

void ShowText(const char *text, std::string &line) {
    if (text == nullptr) {
        line += "NULL";
        return;
    }
    constexpr size_t Shown = 60;
    line += '"';
    size_t n = 0;
    for (; text[n] != '\0' && n < Shown; ++n) {
        const auto c = static_cast<unsigned char>(text[n]);
        if (c == '"' || c == '\\') {
            line += '\\';
            line += static_cast<char>(c);
        } else if (c == '\n') {
            line += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            line += escaped;
        } else {
            line += static_cast<char>(c);
        }
    }
    line += '"';
    if (text[n] != '\0') {
        line += "...";
    }
}

uint32_t HostSignalEntry(void (*handler)(int, siginfo_t *, void *)) {
    // r13 is loaded with the host's; r2 is the host's all along.
    return FillStub(NewStub(), 13, TheCrossing.hostR13,
                    Word(reinterpret_cast<const void *>(handler)));
}

uint32_t MakeStub(Slot *slot) {
    slot->crossing = &TheCrossing;
    return FillStub(NewStub(), 11, Word(slot),
                    Word(reinterpret_cast<const void *>(&LoaderEnterHost)));
}

uint32_t CallProgram(uint32_t address, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return LoaderCallProgram(&TheCrossing, address, a, b, c, d);
}

} // namespace host::amiga_run
