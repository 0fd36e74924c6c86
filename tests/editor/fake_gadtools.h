// A recording stand-in for gadtools.library, installed into IGadTools by the editor's unit
// tests: it links gadgets like the real one, remembers every creation and attribute change, and
// keeps the text and number of string and integer fields as the platform would.
#pragma once

#include <interfaces/gadtools.h>
#include <libraries/gadtools.h>

#include <string>
#include <vector>

namespace fake_gadtools {

struct Creation {
    ULONG kind = 0;
    NewGadget description{};
    std::vector<TagItem> tags; // without the end mark
    Gadget *gadget = nullptr;  // nullptr when the creation failed
};

struct AttrsChange {
    Gadget *gadget = nullptr;
    Window *window = nullptr;
    std::vector<TagItem> tags;
};

// Installs the fake into IGadTools with nothing recorded; creation number failAt (from 1)
// fails, 0 for none.
void Install(int failAt = 0);
void Uninstall();
// The fake as installed, for a fake exec that hands it out as gadtools.library's interface.
GadToolsIFace *Installed();

// While set, the calls that give something back and the message calls are written into the
// log as they are made: "FreeGadgets", "FreeVisualInfo", "GT_GetIMsg", "GT_ReplyIMsg".
void LogCallsInto(std::vector<std::string> *log);
// Visual informations handed out and not yet freed.
int VisualInfosHeld();

const std::vector<Creation> &Creations();
const std::vector<AttrsChange> &AttrsChanges();
const Creation *CreationOf(UWORD id);
uintptr_t TagData(const std::vector<TagItem> &tags, Tag tag, uintptr_t missing = ~uintptr_t(0));

// What the user would have typed into a field.
void TypeInto(Gadget *field, const std::string &text);
std::string FieldText(const Gadget *field);

} // namespace fake_gadtools
