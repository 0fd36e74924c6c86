// The two crossings between the program and the host, in the assembly of 32-bit PowerPC, and
// the stubs that lead each interface slot into the first of them.
#include "host/loader/bridge.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

namespace host::loader {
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
} // namespace host::loader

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

namespace host::loader {
namespace {

// Each stub: lis r11,slot@h; ori r11,r11,slot@l; lis r12,entry@h; ori r12,r12,entry@l;
// mtctr r12; bctr.
constexpr size_t StubWords = 6;
constexpr size_t StubsPerBlock = 4096;

extern "C" uint32_t LoaderDispatch(const Slot *slot, uint32_t *regs, const uint32_t *stack) {
    return slot->call(*slot, CallFrame{regs, stack});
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

} // namespace

void PrepareCrossing(uint32_t programStackSize) {
    static_assert(sizeof(void *) == 4, "the loader runs only as a 32-bit PowerPC program");
    uint32_t r2 = 0;
    uint32_t r13 = 0;
    asm volatile("mr %0,2\n\tmr %1,13" : "=r"(r2), "=r"(r13));
    TheCrossing.hostR2 = r2;
    TheCrossing.hostR13 = r13;
    TheCrossing.dispatch = Word(reinterpret_cast<const void *>(&LoaderDispatch));
    // The program keeps glibc's thread pointer in r2, which its code never touches, so that a
    // signal taken while it runs finds the host's.
    TheCrossing.programR2 = r2;
    TheCrossing.programR13 = 0;
    // A guard page below the stack ends a program that overruns it.
    const size_t guard = 4096;
    auto *base = static_cast<unsigned char *>(
        MapOrEnd(programStackSize + guard, PROT_READ | PROT_WRITE, "program's stack"));
    mprotect(base, guard, PROT_NONE);
    // Room above the first frame for the words its callee saves in its caller's frame.
    TheCrossing.programStack = Word(base + guard + programStackSize - 64);
}

uint32_t MakeStub(Slot *slot) {
    slot->crossing = &TheCrossing;
    static uint32_t *block = nullptr;
    static size_t used = StubsPerBlock;
    if (used == StubsPerBlock) {
        block = static_cast<uint32_t *>(
            MapOrEnd(StubsPerBlock * StubWords * 4, PROT_READ | PROT_WRITE | PROT_EXEC, "stubs"));
        used = 0;
    }
    uint32_t *stub = block + used * StubWords;
    ++used;
    uint32_t at = Word(slot);
    uint32_t entry = Word(reinterpret_cast<const void *>(&LoaderEnterHost));
    stub[0] = 0x3D600000u | (at >> 16);
    stub[1] = 0x616B0000u | (at & 0xFFFFu);
    stub[2] = 0x3D800000u | (entry >> 16);
    stub[3] = 0x618C0000u | (entry & 0xFFFFu);
    stub[4] = 0x7D8903A6u;
    stub[5] = 0x4E800420u;
    __builtin___clear_cache(reinterpret_cast<char *>(stub),
                            reinterpret_cast<char *>(stub + StubWords));
    return Word(stub);
}

uint32_t CallProgram(uint32_t address, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return LoaderCallProgram(&TheCrossing, address, a, b, c, d);
}

} // namespace host::loader
