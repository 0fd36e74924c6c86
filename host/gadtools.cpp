// gadtools.library of the host: contexts and gadget chains, the visual information, attribute
// access and the message calls. Each gadget gets an object of its kind (host/gadtools/), which
// Intuition asks to draw, to handle input and to describe itself.
#include "host/gadtools.h"

#include "host/fail.h"
#include "host/gadtools/kind.h"
#include "host/libraries.h"
#include "host/tags.h"

#include <interfaces/exec.h>
#include <interfaces/gadtools.h>

#include <memory>
#include <set>

namespace host {
namespace {

// What GadTools keeps of a gadget it made; the gadget registry holds it until FreeGadgets.
struct Record final : GadgetRecord {
    struct Gadget gadget {};
    std::unique_ptr<gadtools::Kind> kind; // none for a context gadget
};

struct VisualInfo {
    struct Screen *screen;
};

std::set<const VisualInfo *> &VisualInfos() {
    static std::set<const VisualInfo *> infos;
    return infos;
}

// The record of a gadget GadTools made; nullptr for any other.
Record *RecordOf(const struct Gadget *gadget) {
    return dynamic_cast<Record *>(GadgetRecordOf(gadget));
}

gadtools::Kind *KindOf(const struct Gadget *gadget) {
    const Record *record = RecordOf(gadget);
    return record != nullptr ? record->kind.get() : nullptr;
}

Record *NewRecord() {
    auto record = std::make_unique<Record>();
    Record *made = record.get();
    AddGadgetRecord(&made->gadget, std::move(record));
    return made;
}

// Kind number, maker and the activation its messages need; ended by a null maker.
struct KindRow {
    ULONG kind;
    gadtools::KindMaker make;
    UWORD activation;
};
const KindRow KindTable[] = {
    {BUTTON_KIND, gadtools::MakeButton, GACT_RELVERIFY},
    {CHECKBOX_KIND, gadtools::MakeCheckbox, GACT_RELVERIFY},
    {INTEGER_KIND, gadtools::MakeInteger, GACT_RELVERIFY},
    {LISTVIEW_KIND, gadtools::MakeListview, GACT_RELVERIFY | GACT_IMMEDIATE},
    {MX_KIND, gadtools::MakeMx, GACT_IMMEDIATE},
    {NUMBER_KIND, gadtools::MakeNumber, 0},
    {CYCLE_KIND, gadtools::MakeCycle, GACT_RELVERIFY},
    {PALETTE_KIND, gadtools::MakePalette, GACT_RELVERIFY},
    {SCROLLER_KIND, gadtools::MakeScroller, GACT_RELVERIFY | GACT_IMMEDIATE},
    {SLIDER_KIND, gadtools::MakeSlider, GACT_RELVERIFY | GACT_IMMEDIATE},
    {STRING_KIND, gadtools::MakeString, GACT_RELVERIFY},
    {TEXT_KIND, gadtools::MakeText, 0},
    {0, nullptr, 0},
};

const KindRow *FindKind(ULONG kind) {
    for (const KindRow *row = KindTable; row->make != nullptr; ++row) {
        if (row->kind == kind) {
            return row;
        }
    }
    return nullptr;
}

struct ExecIFace *Exec() {
    return reinterpret_cast<struct ExecIFace *>(ExecMainInterface());
}

struct Gadget *CreateContext(struct Gadget **glistPtr) {
    struct Gadget *context = &NewRecord()->gadget;
    if (glistPtr != nullptr) {
        *glistPtr = context;
    }
    return context;
}

struct Gadget *CreateGadgetA(ULONG kind, struct Gadget *previous, const struct NewGadget *newGadget,
                             const struct TagItem *tags) {
    if (ShouldFail("CreateGadget") || previous == nullptr || newGadget == nullptr ||
        newGadget->ng_VisualInfo == nullptr) {
        return nullptr;
    }
    const KindRow *row = FindKind(kind);
    if (row == nullptr) {
        return nullptr;
    }
    Record *record = NewRecord();
    struct Gadget *gadget = &record->gadget;
    gadget->LeftEdge = newGadget->ng_LeftEdge;
    gadget->TopEdge = newGadget->ng_TopEdge;
    gadget->Width = newGadget->ng_Width;
    gadget->Height = newGadget->ng_Height;
    gadget->GadgetID = newGadget->ng_GadgetID;
    gadget->UserData = newGadget->ng_UserData;
    gadget->Activation = row->activation;
    record->kind = row->make(*newGadget, gadget);
    if (TagData(tags, GA_Disabled, 0) != 0) {
        gadget->Flags |= GFLG_DISABLED;
    }
    record->kind->SetAttrs(gadget, tags);
    gadget->NextGadget = previous->NextGadget;
    previous->NextGadget = gadget;
    SetGadgetClass(gadget, record->kind.get());
    return gadget;
}

// Frees the chain up to its end or the first gadget that is not one of ours (a window's own).
void FreeGadgets(struct Gadget *gadgets) {
    while (gadgets != nullptr && RecordOf(gadgets) != nullptr) {
        struct Gadget *next = gadgets->NextGadget;
        SetGadgetClass(gadgets, nullptr);
        gadgets = next;
    }
}

APTR GetVisualInfoA(struct Screen *screen, const struct TagItem *) {
    if (ShouldFail("GetVisualInfo") || screen == nullptr) {
        return nullptr;
    }
    auto *info = new VisualInfo{screen};
    VisualInfos().insert(info);
    return info;
}

void FreeVisualInfo(APTR visualInfo) {
    auto *info = static_cast<VisualInfo *>(visualInfo);
    if (VisualInfos().erase(info) != 0) {
        delete info;
    }
}

void GT_SetGadgetAttrsA(struct Gadget *gadget, struct Window *window, struct Requester *,
                        const struct TagItem *tags) {
    gadtools::Kind *kind = KindOf(gadget);
    if (kind == nullptr) {
        return;
    }
    if (const struct TagItem *disabled = FindTag(tags, GA_Disabled)) {
        if (disabled->ti_Data != 0) {
            gadget->Flags |= GFLG_DISABLED;
        } else {
            gadget->Flags &= ~GFLG_DISABLED;
        }
    }
    kind->SetAttrs(gadget, tags);
    if (window != nullptr) {
        RefreshGadget(window, gadget);
    }
}

LONG GT_GetGadgetAttrsA(struct Gadget *gadget, struct Window *, struct Requester *,
                        const struct TagItem *tags) {
    const gadtools::Kind *kind = KindOf(gadget);
    if (kind == nullptr) {
        return 0;
    }
    LONG found = 0;
    while (const struct TagItem *item = NextTag(&tags)) {
        if (kind->GetAttr(gadget, item->ti_Tag, item->ti_Data)) {
            ++found;
        }
    }
    return found;
}

// The host's gadgets send only the messages their users expect, so the messages pass unchanged.
struct IntuiMessage *GT_GetIMsg(struct MsgPort *port) {
    return reinterpret_cast<struct IntuiMessage *>(Exec()->GetMsg(port));
}

void GT_ReplyIMsg(struct IntuiMessage *message) {
    if (message != nullptr) {
        Exec()->ReplyMsg(&message->ExecMessage);
    }
}

// The host's windows keep their pixels, so a refresh has no damage of gadgets to repair.
void GT_BeginRefresh(struct Window *) {}
void GT_EndRefresh(struct Window *, BOOL) {}

void GT_RefreshWindow(struct Window *window, struct Requester *) {
    if (window == nullptr) {
        return;
    }
    for (struct Gadget *gadget = window->FirstGadget; gadget != nullptr;
         gadget = gadget->NextGadget) {
        if (KindOf(gadget) != nullptr) {
            RefreshGadget(window, gadget);
        }
    }
}

} // namespace

int VisualInfoCount() {
    return static_cast<int>(VisualInfos().size());
}

// GadTools is the only library of the host that makes gadgets.
int GadToolsGadgetCount() {
    return GadgetRecordCount();
}

struct Interface *GadToolsMainInterface() {
    static GadToolsIFace iface = [] {
        GadToolsIFace made{};
        made.Data.Name = "main";
        made.Data.Version = 1;
        made.CreateContext = CreateContext;
        made.CreateGadgetA = CreateGadgetA;
        made.FreeGadgets = FreeGadgets;
        made.GetVisualInfoA = GetVisualInfoA;
        made.FreeVisualInfo = FreeVisualInfo;
        made.GT_SetGadgetAttrsA = GT_SetGadgetAttrsA;
        made.GT_GetGadgetAttrsA = GT_GetGadgetAttrsA;
        made.GT_GetIMsg = GT_GetIMsg;
        made.GT_ReplyIMsg = GT_ReplyIMsg;
        made.GT_BeginRefresh = GT_BeginRefresh;
        made.GT_EndRefresh = GT_EndRefresh;
        made.GT_RefreshWindow = GT_RefreshWindow;
        return made;
    }();
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
