// The recording gadtools.library of the editor's unit tests.
#include "tests/editor/fake_gadtools.h"

#include "toolkit/library_set.h"

#include <cstdlib>
#include <deque>
#include <map>

namespace fake_gadtools {
namespace {

struct Field {
    std::string text;
    size_t maxChars = 64;
    bool integer = false;
};

struct State {
    std::deque<Gadget> gadgets; // stable addresses
    std::map<const Gadget *, Field> fields;
    std::vector<Creation> creations;
    std::vector<AttrsChange> changes;
    int failAt = 0;
    int created = 0;
    int visualInfosHeld = 0;
    std::vector<std::string> *log = nullptr;
};

State &Fake() {
    static State state;
    return state;
}

GadToolsIFace Interface{};
GadToolsIFace *Saved = nullptr;

std::vector<TagItem> Tags(const TagItem *tags) {
    std::vector<TagItem> out;
    for (; tags != nullptr && tags->ti_Tag != TAG_DONE; ++tags) {
        out.push_back(*tags);
    }
    return out;
}

// The field keeps at most its maximum of characters, as the platform's fields do.
void SetFieldText(Field &field, std::string text) {
    if (text.size() > field.maxChars) {
        text.resize(field.maxChars);
    }
    field.text = std::move(text);
}

Gadget *CreateContext(Gadget **head) {
    Gadget &context = Fake().gadgets.emplace_back();
    *head = &context;
    return &context;
}

Gadget *CreateGadgetA(ULONG kind, Gadget *previous, const NewGadget *description,
                      const TagItem *tags) {
    State &fake = Fake();
    Creation creation;
    creation.kind = kind;
    creation.description = *description;
    creation.tags = Tags(tags);
    ++fake.created;
    if (previous != nullptr && fake.created != fake.failAt) {
        Gadget &gadget = fake.gadgets.emplace_back();
        gadget.LeftEdge = description->ng_LeftEdge;
        gadget.TopEdge = description->ng_TopEdge;
        gadget.Width = description->ng_Width;
        gadget.Height = description->ng_Height;
        gadget.GadgetID = description->ng_GadgetID;
        previous->NextGadget = &gadget;
        creation.gadget = &gadget;
        if (kind == STRING_KIND || kind == INTEGER_KIND) {
            Field &field = fake.fields[&gadget];
            field.integer = kind == INTEGER_KIND;
            field.maxChars = TagData(creation.tags, field.integer ? GTIN_MaxChars : GTST_MaxChars,
                                     field.integer ? 10 : 64);
            if (field.integer) {
                SetFieldText(field, std::to_string((LONG)TagData(creation.tags, GTIN_Number, 0)));
            } else {
                const char *text = (const char *)TagData(creation.tags, GTST_String, 0);
                SetFieldText(field, text != nullptr ? text : "");
            }
        }
    }
    fake.creations.push_back(creation);
    return creation.gadget;
}

void Log(const char *call) {
    if (Fake().log != nullptr) {
        Fake().log->push_back(call);
    }
}

void FreeGadgets(Gadget *) {
    Log("FreeGadgets");
}
APTR GetVisualInfoA(Screen *screen, const TagItem *) {
    ++Fake().visualInfosHeld;
    return screen;
}
void FreeVisualInfo(APTR) {
    --Fake().visualInfosHeld;
    Log("FreeVisualInfo");
}

// The messages are the test's own: taken off the port's list as they stand.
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

void GT_SetGadgetAttrsA(Gadget *gadget, Window *window, Requester *, const TagItem *tags) {
    State &fake = Fake();
    AttrsChange change{gadget, window, Tags(tags)};
    auto field = fake.fields.find(gadget);
    uintptr_t text = TagData(change.tags, GTST_String, 0);
    if (field != fake.fields.end() && text != 0) {
        SetFieldText(field->second, (const char *)text);
    }
    fake.changes.push_back(change);
}

LONG GT_GetGadgetAttrsA(Gadget *gadget, Window *, Requester *, const TagItem *tags) {
    auto field = Fake().fields.find(gadget);
    if (field == Fake().fields.end()) {
        return 0;
    }
    LONG read = 0;
    for (const TagItem &tag : Tags(tags)) {
        if (tag.ti_Tag == GTST_String && !field->second.integer) {
            *(STRPTR *)tag.ti_Data = field->second.text.data();
            ++read;
        } else if (tag.ti_Tag == GTIN_Number && field->second.integer) {
            *(LONG *)tag.ti_Data = (LONG)std::strtol(field->second.text.c_str(), nullptr, 10);
            ++read;
        }
    }
    return read;
}

} // namespace

void Install(int failAt) {
    State &fake = Fake();
    fake.gadgets.clear();
    fake.fields.clear();
    fake.creations.clear();
    fake.changes.clear();
    fake.failAt = failAt;
    fake.created = 0;
    fake.visualInfosHeld = 0;
    fake.log = nullptr;
    Interface = GadToolsIFace{};
    Interface.CreateContext = CreateContext;
    Interface.CreateGadgetA = CreateGadgetA;
    Interface.FreeGadgets = FreeGadgets;
    Interface.GetVisualInfoA = GetVisualInfoA;
    Interface.FreeVisualInfo = FreeVisualInfo;
    Interface.GT_SetGadgetAttrsA = GT_SetGadgetAttrsA;
    Interface.GT_GetGadgetAttrsA = GT_GetGadgetAttrsA;
    Interface.GT_GetIMsg = GT_GetIMsg;
    Interface.GT_ReplyIMsg = GT_ReplyIMsg;
    Saved = IGadTools;
    IGadTools = &Interface;
}

void Uninstall() {
    IGadTools = Saved;
}

GadToolsIFace *Installed() {
    return &Interface;
}

void LogCallsInto(std::vector<std::string> *log) {
    Fake().log = log;
}

int VisualInfosHeld() {
    return Fake().visualInfosHeld;
}

const std::vector<Creation> &Creations() {
    return Fake().creations;
}
const std::vector<AttrsChange> &AttrsChanges() {
    return Fake().changes;
}

const Creation *CreationOf(UWORD id) {
    for (const Creation &creation : Fake().creations) {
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

void TypeInto(Gadget *field, const std::string &text) {
    SetFieldText(Fake().fields[field], text);
}

std::string FieldText(const Gadget *field) {
    return Fake().fields[field].text;
}

} // namespace fake_gadtools
