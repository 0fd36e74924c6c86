// The recorder over the host's gadtools.library for the tests that build gadgets.
#include "tests/support/recording_gadtools.h"

#include "host/core/libraries.h"
#include "host/gadtools.h"
#include "host/intuition/gadget_class.h"
#include "tests/support/interface_swap.h"
#include "toolkit/library_set.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace recording_gadtools {
namespace {

struct State {
    std::vector<Creation> creations;
    std::vector<AttrsChange> changes;
    std::vector<Gadget *> chains;  // made by CreateContext, not yet freed
    std::vector<APTR> visualInfos; // got, not yet freed
    int contexts = 0;
    std::vector<Gadget *> freed;
    std::vector<Screen *> visualScreens;
    int visualInfosFreed = 0;
    int failAt = 0;
    int created = 0;
    std::vector<std::string> *log = nullptr;
};

State &Recorded() {
    static State state;
    return state;
}

GadToolsIFace *Host() {
    return reinterpret_cast<GadToolsIFace *>(host::GadToolsMainInterface());
}

GadToolsIFace Interface{};
std::optional<testing_support::InterfaceSwap<GadToolsIFace>> Installation;

std::vector<TagItem> Tags(const TagItem *tags) {
    std::vector<TagItem> out;
    for (; tags != nullptr && tags->ti_Tag != TAG_DONE; ++tags) {
        out.push_back(*tags);
    }
    return out;
}

void Log(const char *call) {
    if (Recorded().log != nullptr) {
        Recorded().log->push_back(call);
    }
}

Gadget *CreateContext(Gadget **head) {
    Gadget *context = Host()->CreateContext(head);
    Recorded().chains.push_back(*head);
    ++Recorded().contexts;
    return context;
}

Gadget *CreateGadgetA(ULONG kind, Gadget *previous, const NewGadget *description,
                      const TagItem *tags) {
    State &recorded = Recorded();
    Creation creation;
    creation.kind = kind;
    creation.previous = previous;
    creation.description = *description;
    creation.tags = Tags(tags);
    if (++recorded.created != recorded.failAt) {
        creation.gadget = Host()->CreateGadgetA(kind, previous, description, tags);
    }
    recorded.creations.push_back(creation);
    return creation.gadget;
}

void FreeGadgets(Gadget *head) {
    Log("FreeGadgets");
    Recorded().freed.push_back(head);
    std::erase(Recorded().chains, head);
    Host()->FreeGadgets(head);
}

APTR GetVisualInfoA(Screen *screen, const TagItem *tags) {
    Recorded().visualScreens.push_back(screen);
    APTR visualInfo = Host()->GetVisualInfoA(screen, tags);
    if (visualInfo != nullptr) {
        Recorded().visualInfos.push_back(visualInfo);
    }
    return visualInfo;
}

void FreeVisualInfo(APTR visualInfo) {
    Log("FreeVisualInfo");
    ++Recorded().visualInfosFreed;
    std::erase(Recorded().visualInfos, visualInfo);
    Host()->FreeVisualInfo(visualInfo);
}

void GT_SetGadgetAttrsA(Gadget *gadget, Window *window, Requester *requester, const TagItem *tags) {
    Recorded().changes.push_back({gadget, window, Tags(tags)});
    Host()->GT_SetGadgetAttrsA(gadget, window, requester, tags);
}

// The messages are the test's own, put into its own port by no window of the host: they are
// taken off the port's list as they stand and given back to nobody.
IntuiMessage *GT_GetIMsg(MsgPort *port) {
    Log("GT_GetIMsg");
    Node *node = port->mp_MsgList.lh_Head;
    if (node->ln_Succ == nullptr) {
        return nullptr;
    }
    node->ln_Pred->ln_Succ = node->ln_Succ;
    node->ln_Succ->ln_Pred = node->ln_Pred;
    return reinterpret_cast<IntuiMessage *>(node);
}
void GT_ReplyIMsg(IntuiMessage *) {
    Log("GT_ReplyIMsg");
}

// Stands in for the window while a test types into a field: what the field reports goes nowhere.
class TypingSite final : public host::GadgetSite {
public:
    Window *window() override { return nullptr; }
    void Report(ULONG, UWORD) override {}
    void Redraw() override {}
};

nlohmann::json Described(const Gadget *field) {
    nlohmann::json out;
    host::GadgetClassOf(field)->Describe(field, out);
    return out;
}

// What an earlier test or installation left goes back to the host first.
void GiveBack() {
    State &recorded = Recorded();
    for (Gadget *head : recorded.chains) {
        Host()->FreeGadgets(head);
    }
    for (APTR visualInfo : recorded.visualInfos) {
        Host()->FreeVisualInfo(visualInfo);
    }
    recorded = State{};
}

} // namespace

void Install(int failAt) {
    GiveBack();
    Recorded().failAt = failAt;
    Interface = *Host();
    Interface.CreateContext = CreateContext;
    Interface.CreateGadgetA = CreateGadgetA;
    Interface.FreeGadgets = FreeGadgets;
    Interface.GetVisualInfoA = GetVisualInfoA;
    Interface.FreeVisualInfo = FreeVisualInfo;
    Interface.GT_SetGadgetAttrsA = GT_SetGadgetAttrsA;
    Interface.GT_GetIMsg = GT_GetIMsg;
    Interface.GT_ReplyIMsg = GT_ReplyIMsg;
    if (!Installation) {
        Installation.emplace(IGadTools, &Interface);
    }
}

void Uninstall() {
    GiveBack();
    Installation.reset();
}

void FailCreation(int failAt) {
    Recorded().failAt = failAt;
}

GadToolsIFace *Installed() {
    return &Interface;
}

void LogCallsInto(std::vector<std::string> *log) {
    Recorded().log = log;
}

int VisualInfosHeld() {
    return host::VisualInfoCount();
}

const std::vector<Creation> &Creations() {
    return Recorded().creations;
}
const std::vector<AttrsChange> &AttrsChanges() {
    return Recorded().changes;
}

int ContextsMade() {
    return Recorded().contexts;
}
const std::vector<Gadget *> &FreedChains() {
    return Recorded().freed;
}
const std::vector<Screen *> &VisualInfoScreens() {
    return Recorded().visualScreens;
}
int VisualInfosFreed() {
    return Recorded().visualInfosFreed;
}

const Creation *CreationOf(UWORD id) {
    for (const Creation &creation : Recorded().creations) {
        if (creation.description.ng_GadgetID == id) {
            return &creation;
        }
    }
    return nullptr;
}

uintptr_t TagData(const std::vector<TagItem> &tags, Tag tag, uintptr_t missing) {
    for (const TagItem &item : tags) {
        if (item.ti_Tag == tag) {
            return item.ti_Data;
        }
    }
    return missing;
}

// The cursor goes to the end and takes back every character before the new ones are typed.
void TypeInto(Gadget *field, const std::string &text) {
    host::GadgetClass &kind = *host::GadgetClassOf(field);
    TypingSite site;
    kind.GainFocus(field, site);
    const size_t held = FieldText(field).size();
    for (size_t i = 0; i < held; ++i) {
        kind.Key(field, site, {host::KeyPress::Key::Right, 0, false});
    }
    for (size_t i = 0; i < held; ++i) {
        kind.Key(field, site, {host::KeyPress::Key::Backspace, 0, false});
    }
    for (char c : text) {
        kind.Key(field, site, {host::KeyPress::Key::Character, c, false});
    }
}

std::string FieldText(const Gadget *field) {
    return Described(field).value("text", "");
}

} // namespace recording_gadtools
