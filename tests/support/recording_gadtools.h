// A recorder over the host's gadtools.library, installed into IGadTools by the unit tests of the
// toolkit's gadget builders and of the editor: every call goes to the host's GadTools, which
// makes, keeps and checks the gadgets as it does for the program, and the recorder remembers
// every creation, attribute change, freed chain and visual information on the way. Only the
// message calls are its own, since the tests' messages come from no window of the host.
#pragma once

#include <interfaces/gadtools.h>
#include <libraries/gadtools.h>

#include <string>
#include <vector>

namespace recording_gadtools {

struct Creation {
    ULONG kind = 0;
    Gadget *previous = nullptr; // the gadget it was to follow
    NewGadget description{};
    std::vector<TagItem> tags; // without the end mark
    Gadget *gadget = nullptr;  // nullptr when the creation failed
};

struct AttrsChange {
    Gadget *gadget = nullptr;
    Window *window = nullptr;
    std::vector<TagItem> tags;
};

// Installs the recorder into IGadTools with nothing recorded; creation number failAt (from 1)
// fails, 0 for none. Uninstall frees the chains and visual informations the test left.
void Install(int failAt = 0);
void Uninstall();
// From now on creation number failAt (counted from the installation) fails instead.
void FailCreation(int failAt);
// The recorder as installed, for a fake exec that hands it out as gadtools.library's interface.
GadToolsIFace *Installed();

// While set, the calls that give something back and the message calls are written into the
// log as they are made: "FreeGadgets", "FreeVisualInfo", "GT_GetIMsg", "GT_ReplyIMsg".
void LogCallsInto(std::vector<std::string> *log);
// Visual informations the host handed out and has not had back.
int VisualInfosHeld();

const std::vector<Creation> &Creations();
const std::vector<AttrsChange> &AttrsChanges();
// The chains begun with CreateContext, and the heads given to FreeGadgets, in their order.
int ContextsMade();
const std::vector<Gadget *> &FreedChains();
// The screens of GetVisualInfoA, and how many visual informations went back.
const std::vector<Screen *> &VisualInfoScreens();
int VisualInfosFreed();
const Creation *CreationOf(UWORD id);
uintptr_t TagData(const std::vector<TagItem> &tags, Tag tag, uintptr_t missing = ~uintptr_t(0));

// Replaces a string or integer field's text with keys, as the user would type it, and the text
// the field holds now.
void TypeInto(Gadget *field, const std::string &text);
std::string FieldText(const Gadget *field);

} // namespace recording_gadtools
