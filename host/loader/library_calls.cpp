// The calls of dos, intuition, graphics, gadtools and asl at their offsets in the platform's
// interfaces, each standing for the host's call of the same name. The platform's variadic
// forms (OpenWindowTags, CreateGadget, ...) are linear: their tags lie on the caller's stack,
// and stand for the host's tag-list forms.
#include "host/loader/forward.h"

#include <proto/asl.h>
#include <proto/dos.h>
#include <proto/gadtools.h>
#include <proto/graphics.h>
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
uint32_t Printf(const Slot &slot, const CallFrame &frame) {
    return ToWord(PrintWords(slot, frame.regs[1], frame.stack));
}

// VPrintf(format, arguments): the same words from the array the caller passes.
uint32_t VPrintf(const Slot &slot, const CallFrame &frame) {
    return ToWord(PrintWords(slot, frame.regs[1], FromWord<const uint32_t *>(frame.regs[2])));
}

} // namespace

// offset  call          host call
// clang-format off
const SlotRow DosRows[] = {
    {112, "Lock",       Method<&DOSIFace::Lock>::Call},
    {116, "UnLock",     Method<&DOSIFace::UnLock>::Call},
    {188, "Delay",      Method<&DOSIFace::Delay>::Call},
    {752, "VPrintf",    VPrintf},
    {756, "Printf",     Printf},
    {0,   nullptr,      nullptr},
};

const SlotRow IntuitionRows[] = {
    {104, "CloseWindow",       Method<&IntuitionIFace::CloseWindow>::Call},
    {156, "ModifyIDCMP",       Method<&IntuitionIFace::ModifyIDCMP>::Call},
    {348, "RefreshGList",      Method<&IntuitionIFace::RefreshGList>::Call},
    {352, "AddGList",          Method<&IntuitionIFace::AddGList>::Call},
    {400, "LockPubScreen",     Method<&IntuitionIFace::LockPubScreen>::Call},
    {404, "UnlockPubScreen",   Method<&IntuitionIFace::UnlockPubScreen>::Call},
    {452, "EasyRequestArgs",   Method<&IntuitionIFace::EasyRequestArgs>::Call},
    {472, "OpenWindowTagList", Method<&IntuitionIFace::OpenWindowTagList>::Call},
    {476, "OpenWindowTags",    Method<&IntuitionIFace::OpenWindowTagList>::Linear},
    {0,   nullptr,             nullptr},
};

const SlotRow GraphicsRows[] = {
    {216, "Move",     Method<&GraphicsIFace::Move>::Call},
    {220, "Draw",     Method<&GraphicsIFace::Draw>::Call},
    {260, "RectFill", Method<&GraphicsIFace::RectFill>::Call},
    {284, "SetAPen",  Method<&GraphicsIFace::SetAPen>::Call},
    {288, "SetBPen",  Method<&GraphicsIFace::SetBPen>::Call},
    {0,   nullptr,    nullptr},
};

const SlotRow GadToolsRows[] = {
    {76,  "CreateGadgetA",      Method<&GadToolsIFace::CreateGadgetA>::Call},
    {80,  "CreateGadget",       Method<&GadToolsIFace::CreateGadgetA>::Linear},
    {84,  "FreeGadgets",        Method<&GadToolsIFace::FreeGadgets>::Call},
    {88,  "GT_SetGadgetAttrsA", Method<&GadToolsIFace::GT_SetGadgetAttrsA>::Call},
    {92,  "GT_SetGadgetAttrs",  Method<&GadToolsIFace::GT_SetGadgetAttrsA>::Linear},
    {124, "GT_GetIMsg",         Method<&GadToolsIFace::GT_GetIMsg>::Call},
    {128, "GT_ReplyIMsg",       Method<&GadToolsIFace::GT_ReplyIMsg>::Call},
    {132, "GT_RefreshWindow",   Method<&GadToolsIFace::GT_RefreshWindow>::Call},
    {136, "GT_BeginRefresh",    Method<&GadToolsIFace::GT_BeginRefresh>::Call},
    {140, "GT_EndRefresh",      Method<&GadToolsIFace::GT_EndRefresh>::Call},
    {152, "CreateContext",      Method<&GadToolsIFace::CreateContext>::Call},
    {164, "GetVisualInfoA",     Method<&GadToolsIFace::GetVisualInfoA>::Call},
    {168, "GetVisualInfo",      Method<&GadToolsIFace::GetVisualInfoA>::Linear},
    {172, "FreeVisualInfo",     Method<&GadToolsIFace::FreeVisualInfo>::Call},
    {200, "GT_GetGadgetAttrsA", Method<&GadToolsIFace::GT_GetGadgetAttrsA>::Call},
    {204, "GT_GetGadgetAttrs",  Method<&GadToolsIFace::GT_GetGadgetAttrsA>::Linear},
    {0,   nullptr,              nullptr},
};

const SlotRow AslRows[] = {
    {88,  "AllocAslRequest",     Method<&AslIFace::AllocAslRequest>::Call},
    {92,  "AllocAslRequestTags", Method<&AslIFace::AllocAslRequest>::Linear},
    {96,  "FreeAslRequest",      Method<&AslIFace::FreeAslRequest>::Call},
    {100, "AslRequest",          Method<&AslIFace::AslRequest>::Call},
    {104, "AslRequestTags",      Method<&AslIFace::AslRequest>::Linear},
    {0,   nullptr,               nullptr},
};
// clang-format on

} // namespace host::loader
