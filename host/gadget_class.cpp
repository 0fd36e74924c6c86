// The registry of gadget classes: which implementation draws each gadget and handles its input.
#include "host/gadget_class.h"

#include "host/intuition.h"

#include <unordered_map>

namespace host {

namespace {

// Gadget classes live apart from the screen: GadTools binds them before any window exists.
std::unordered_map<const Gadget *, GadgetClass *> &GadgetClasses() {
    static std::unordered_map<const Gadget *, GadgetClass *> classes;
    return classes;
}

} // namespace

void SetGadgetClass(const Gadget *gadget, GadgetClass *implementation) {
    if (implementation != nullptr) {
        GadgetClasses()[gadget] = implementation;
        return;
    }
    GadgetClasses().erase(gadget);
    ForgetGadget(gadget);
}

GadgetClass *GadgetClassOf(const Gadget *gadget) {
    auto &classes = GadgetClasses();
    const auto found = classes.find(gadget);
    return found != classes.end() ? found->second : nullptr;
}

} // namespace host
