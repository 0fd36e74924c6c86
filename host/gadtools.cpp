// gadtools.library of the host: contexts and gadget chains, the visual information, attribute
// access and the message calls. Each gadget gets an object of its kind (host/gadtools/), which
// Intuition asks to draw, to handle input and to describe itself.
//
// The platform's order is kept: a chain is freed only once no open window holds it, a visual
// information only once the gadgets made with it are gone, a message got with GT_GetIMsg goes
// back only through GT_ReplyIMsg, and a gadget freed is never used again. A call against that
// order is a programmer error.
#include "host/gadtools.h"

#include "host/core/fail.h"
#include "host/core/libraries.h"
#include "host/core/tags.h"
#include "host/gadtools/kind.h"
#include "host/intuition.h"

#include <interfaces/exec.h>
#include <interfaces/gadtools.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace host {
namespace {

struct VisualInfo {
    struct Screen *screen;
};

// What GadTools keeps of a gadget it made; the gadget registry holds it until FreeGadgets.
struct Record final : GadgetRecord {
    struct Gadget gadget {};
    std::unique_ptr<gadtools::Kind> kind;   // none for a context gadget
    const VisualInfo *visualInfo = nullptr; // what it was made with; none for a context gadget
};

// The records of GadTools are never destroyed, so the report at exit still reads them.
std::set<const VisualInfo *> &VisualInfos() {
    static std::set<const VisualInfo *> &infos = *new std::set<const VisualInfo *>;
    return infos;
}

// Where gadgets were that FreeGadgets freed, until a new gadget takes the place again.
std::unordered_set<const struct Gadget *> &FreedGadgets() {
    static std::unordered_set<const struct Gadget *> &freed =
        *new std::unordered_set<const struct Gadget *>;
    return freed;
}

// The copies GT_GetIMsg handed out, each with the message it copied.
std::unordered_map<struct IntuiMessage *, struct IntuiMessage *> &Copies() {
    static std::unordered_map<struct IntuiMessage *, struct IntuiMessage *> &copies =
        *new std::unordered_map<struct IntuiMessage *, struct IntuiMessage *>;
    return copies;
}

void RefuseFreed(const struct Gadget *gadget, const char *call) {
    if (gadget != nullptr && FreedGadgets().count(gadget) != 0) {
        ProgrammerError(__FILE__, __LINE__,
                        (std::string(call) + " on a gadget already freed").c_str());
    }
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
    FreedGadgets().erase(&made->gadget);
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
    RefuseFreed(previous, "CreateGadgetA");
    if (ShouldFail("CreateGadget") || previous == nullptr || newGadget == nullptr ||
        newGadget->ng_VisualInfo == nullptr) {
        return nullptr;
    }
    const KindRow *row = FindKind(kind);
    const auto *visualInfo = static_cast<const VisualInfo *>(newGadget->ng_VisualInfo);
    if (VisualInfos().count(visualInfo) == 0) {
        HOST_PROGRAMMER_ERROR("CreateGadgetA with a visual information already freed or never "
                              "got with GetVisualInfoA");
    }
    if (row == nullptr) {
        return nullptr;
    }
    Record *record = NewRecord();
    record->visualInfo = visualInfo;
    struct Gadget *gadget = &record->gadget;
    gadget->LeftEdge = newGadget->ng_LeftEdge;
    gadget->TopEdge = newGadget->ng_TopEdge;
    gadget->Width = newGadget->ng_Width;
    gadget->Height = newGadget->ng_Height;
    gadget->GadgetID = newGadget->ng_GadgetID;
    gadget->UserData = newGadget->ng_UserData;
    gadget->Activation = row->activation;
    record->kind = row->make(*newGadget, gadget);
    if (record->kind->Disables() && TagData(tags, GA_Disabled, 0) != 0) {
        gadget->Flags |= GFLG_DISABLED;
    }
    record->kind->Create(gadget, tags);
    gadget->NextGadget = previous->NextGadget;
    previous->NextGadget = gadget;
    SetGadgetClass(gadget, record->kind.get());
    return gadget;
}

// Frees the chain up to its end or the first gadget that is not one of ours (a window's own).
// A window shows and hits its gadgets until it closes, so none of them may go before.
void FreeGadgets(struct Gadget *gadgets) {
    RefuseFreed(gadgets, "FreeGadgets");
    for (const struct Gadget *gadget = gadgets; gadget != nullptr && RecordOf(gadget) != nullptr;
         gadget = gadget->NextGadget) {
        if (WindowHolding(gadget) != nullptr) {
            HOST_PROGRAMMER_ERROR("FreeGadgets of a chain still attached to an open window; "
                                  "CloseWindow comes first");
        }
    }
    while (gadgets != nullptr && RecordOf(gadgets) != nullptr) {
        struct Gadget *next = gadgets->NextGadget;
        SetGadgetClass(gadgets, nullptr);
        FreedGadgets().insert(gadgets);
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

// The gadgets made with a visual information draw with it for as long as they live.
void FreeVisualInfo(APTR visualInfo) {
    if (visualInfo == nullptr) {
        return;
    }
    auto *info = static_cast<VisualInfo *>(visualInfo);
    if (VisualInfos().count(info) == 0) {
        HOST_PROGRAMMER_ERROR("FreeVisualInfo of a visual information already freed or never got "
                              "with GetVisualInfoA");
    }
    if (AnyGadgetRecord([info](const GadgetRecord *record) {
            const auto *ours = dynamic_cast<const Record *>(record);
            return ours != nullptr && ours->visualInfo == info;
        })) {
        HOST_PROGRAMMER_ERROR("FreeVisualInfo while gadgets made with it still exist; "
                              "FreeGadgets comes first");
    }
    VisualInfos().erase(info);
    delete info;
}

void GT_SetGadgetAttrsA(struct Gadget *gadget, struct Window *window, struct Requester *,
                        const struct TagItem *tags) {
    RefuseFreed(gadget, "GT_SetGadgetAttrsA");
    gadtools::Kind *kind = KindOf(gadget);
    if (kind == nullptr) {
        return;
    }
    const struct TagItem *disabled = kind->Disables() ? FindTag(tags, GA_Disabled) : nullptr;
    if (disabled != nullptr) {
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
    RefuseFreed(gadget, "GT_GetGadgetAttrsA");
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

// The caller gets GadTools' own copy of the message, as on the platform; the host's gadgets send
// only the messages their users expect, so the copy says what the message said.
struct IntuiMessage *GT_GetIMsg(struct MsgPort *port) {
    auto *message = reinterpret_cast<struct IntuiMessage *>(Exec()->GetMsg(port));
    if (message == nullptr) {
        return nullptr;
    }
    auto *copy = new IntuiMessage(*message);
    copy->ExecMessage.mn_Node.ln_Succ = nullptr;
    copy->ExecMessage.mn_Node.ln_Pred = nullptr;
    Copies().emplace(copy, message);
    return copy;
}

// Only a copy GT_GetIMsg handed out comes back here, and its message goes back to Intuition.
void GT_ReplyIMsg(struct IntuiMessage *message) {
    if (message == nullptr) {
        return;
    }
    auto found = Copies().find(message);
    if (found == Copies().end()) {
        HOST_PROGRAMMER_ERROR("GT_ReplyIMsg of a message not got with GT_GetIMsg, or replied "
                              "already, or of a window closed since");
    }
    struct IntuiMessage *original = found->second;
    Copies().erase(found);
    delete message;
    Exec()->ReplyMsg(&original->ExecMessage);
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

int VisualInfoCountOn(const struct Screen *screen) {
    return static_cast<int>(
        std::count_if(VisualInfos().begin(), VisualInfos().end(),
                      [screen](const VisualInfo *info) { return info->screen == screen; }));
}

int GadgetChainCount() {
    int contexts = 0;
    AnyGadgetRecord([&contexts](const GadgetRecord *record) {
        const auto *ours = dynamic_cast<const Record *>(record);
        contexts += ours != nullptr && ours->kind == nullptr ? 1 : 0;
        return false;
    });
    return contexts;
}

void ForgetCopiesOf(const struct IntuiMessage *message) {
    std::erase_if(Copies(), [message](const auto &entry) {
        if (entry.second != message) {
            return false;
        }
        delete entry.first;
        return true;
    });
}

// GadTools is the only library of the host that makes gadgets.
int GadToolsGadgetCount() {
    return GadgetRecordCount();
}

struct Interface *GadToolsMainInterface() {
    static GadToolsIFace iface = {
        .Data = {},
#define HOST_CALL(name, offset, function) .name = function,
#include "host/gadtools.def"
    };
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
