// The calls of dos, intuition, graphics, gadtools, asl and icon at their offsets in the platform's
// interfaces, each standing for the host's call of the same name, and the tables of the
// libraries of which the host serves nothing, which name their calls only. The platform's
// variadic forms (OpenWindowTags, CreateGadget, ...) are linear: their tags lie on the caller's
// stack, and stand for the host's tag-list forms.
#include "host/loader/forward.h"

#include <proto/asl.h>
#include <proto/dos.h>
#include <proto/gadtools.h>
#include <proto/graphics.h>
#include <proto/icon.h>
#include <proto/intuition.h>

namespace host::loader {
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
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define IFACE IntuitionIFace
#define CALL_TABLE "host/intuition.def"
const CallRow IntuitionCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define IFACE GraphicsIFace
#define CALL_TABLE "host/graphics.def"
const CallRow GraphicsCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define IFACE GadToolsIFace
#define CALL_TABLE "host/gadtools.def"
const CallRow GadToolsCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define IFACE AslIFace
#define CALL_TABLE "host/asl.def"
const CallRow AslCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define CALL_TABLE "host/Picasso96API.def"
const CallRow Picasso96APICalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define CALL_TABLE "host/datatypes.def"
const CallRow DataTypesCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define IFACE IconIFace
#define CALL_TABLE "host/icon.def"
const CallRow IconCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define CALL_TABLE "host/commodities.def"
const CallRow CommoditiesCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

#define CALL_TABLE "host/loader/utility.def"
const CallRow UtilityCalls[] = {
#include "host/loader/rows.h"
    {0, nullptr, nullptr, nullptr},
};

} // namespace host::loader
