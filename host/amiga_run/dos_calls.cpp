// dos.library's calls at their offsets in the platform's interface: each the host's call of the
// same name, but for the formatted output, whose arguments are 32-bit words on the caller's stack
// (Printf) or in an array it passes (VPrintf), which amiga-run hands to the host's Printf as such.
#include "host/amiga_run/slot_calls.h"

#include <proto/dos.h>

namespace host::amiga_run {
namespace {

// As many of a format's arguments as any of the program's formats takes, and more.
constexpr size_t PrintfArguments = 16;

LONG PrintWords(const Slot &slot, uint32_t format, const uint32_t *words) {
    auto *dos = reinterpret_cast<DOSIFace *>(OwnerOf(slot).host);
    return [&]<size_t... I>(std::index_sequence<I...>) {
        return dos->Printf(FromWord<CONST_STRPTR>(format), words[I]...);
    }
    (std::make_index_sequence<PrintfArguments>{});
}

// Printf(format, ...): the arguments, one word each, from the caller's stack.
uint32_t PrintfForProgram(const Slot &slot, const CallFrame &frame) {
    return ToWord(PrintWords(slot, frame.regs[1], frame.stack));
}

// VPrintf(format, arguments): the same words from the array the caller passes.
uint32_t VPrintfForProgram(const Slot &slot, const CallFrame &frame) {
    return ToWord(PrintWords(slot, frame.regs[1], FromWord<const uint32_t *>(frame.regs[2])));
}

} // namespace

#define IFACE DOSIFace
#define CALL_TABLE "host/dos.def"
const CallRow DosCalls[] = {
#include "host/amiga_run/rows.h"
};

} // namespace host::amiga_run
