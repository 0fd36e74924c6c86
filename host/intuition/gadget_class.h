// What Intuition needs of a gadget implementation (GadTools provides one class per kind):
// Intuition keeps the windows, routes pointer and key input to the gadget under the pointer or
// holding the keyboard, and asks gadgets to draw and describe themselves. A gadget with no class
// (the context gadget) is neither drawn, hit nor listed.
#pragma once

#include "host/graphics/canvas.h"

#include <intuition/intuition.h>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

namespace host {

struct PointerEvent {
    int x = 0; // relative to the gadget's top left corner
    int y = 0;
    bool shift = false;
};

struct KeyPress {
    enum class Key {
        Character, // character holds it (Latin-1)
        Return,
        Tab,
        Escape,
        Backspace,
        Delete,
        Left,
        Right,
        Up,
        Down,
        Home,
        End,
        ClearField, // right Amiga + X: empties a text field
    };
    Key key = Key::Character;
    char character = 0;
    bool shift = false;
};

enum class KeyResult {
    Ignored, // not for this gadget
    Handled, // edited; the gadget keeps the keyboard
    EndEdit, // editing is over (Return); the gadget gives up the keyboard
    // Tab and shift-Tab: in a gadget of the Tab cycle (GFLG_TABCYCLE), Intuition ends the edit
    // with IDCMP_GADGETUP code 9 and gives the keyboard to the next or the previous enabled
    // gadget of the cycle; when there is no other, or the gadget is not in the cycle, nothing.
    NextField,
    PreviousField,
};

// What a gadget may do to its window while it handles input; valid during the call only.
class GadgetSite {
public:
    virtual struct Window *window() = 0;
    // Queues an IntuiMessage with IAddress set to the gadget, if the window listens to the class.
    virtual void Report(ULONG idcmpClass, UWORD code) = 0;
    // The gadget's look changed: draw it again.
    virtual void Redraw() = 0;

protected:
    ~GadgetSite() = default;
};

class GadgetClass {
public:
    virtual ~GadgetClass() = default;

    // Draws the gadget with its label; the canvas origin is the gadget's container (the inner
    // area of a GIMMEZEROZERO window), clipped to it. Intuition fills the gadget's box with the
    // background pen first and ghosts disabled gadgets itself.
    virtual void Render(const struct Gadget *gadget, const Canvas &canvas) = 0;

    // A press inside the gadget's box of an enabled gadget; moves and the release follow to
    // the same gadget until the button goes up. A press that gives a gadget the keyboard comes
    // before its GainFocus.
    virtual void PointerDown(struct Gadget *, GadgetSite &, const PointerEvent &) {}
    virtual void PointerMove(struct Gadget *, GadgetSite &, const PointerEvent &) {}
    virtual void PointerUp(struct Gadget *, GadgetSite &, const PointerEvent &,
                           [[maybe_unused]] bool inside) {}
    // Each tick (about ten a second) while the button is held down on the gadget, in a window
    // that asks for IDCMP_INTUITICKS, with the pointer where it is now: what a held press
    // repeats (the arrows of a scroll bar).
    virtual void Tick(struct Gadget *, GadgetSite &, const PointerEvent &) {}
    // The mouse wheel turned by notches over the enabled gadget (positive towards the user).
    virtual void Wheel(struct Gadget *, GadgetSite &, [[maybe_unused]] int notches) {}

    // Text fields: Intuition gives the keyboard to a gadget that takes keys when it is pressed,
    // and takes it away when the pointer goes down elsewhere.
    virtual bool TakesKeys() const { return false; }
    virtual void GainFocus(struct Gadget *, GadgetSite &) {}
    virtual void LoseFocus(struct Gadget *, GadgetSite &) {}
    virtual KeyResult Key(struct Gadget *, GadgetSite &, const KeyPress &) {
        return KeyResult::Ignored;
    }

    // The dump's record: "kind", "label" and the kind's state. Intuition adds "id", the box
    // and "disabled".
    virtual void Describe(const struct Gadget *gadget, nlohmann::json &out) const = 0;
};

// The host keeps one registry of gadgets for Intuition and GadTools. Each gadget in it may be
// bound to a class; a gadget a library made also has that library's record of it (GadTools: the
// gadget itself and its kind), which the registry keeps until the gadget is unbound.
class GadgetRecord {
public:
    virtual ~GadgetRecord() = default;
};

// Binds an implementation to a gadget; the caller keeps ownership. nullptr unbinds: the gadget
// leaves the registry with its record, and Intuition forgets it.
void SetGadgetClass(const struct Gadget *gadget, GadgetClass *implementation);
GadgetClass *GadgetClassOf(const struct Gadget *gadget);
// Enters a gadget a library made, with the library's record of it and no class yet (a context
// gadget never gets one).
void AddGadgetRecord(const struct Gadget *gadget, std::unique_ptr<GadgetRecord> record);
// The record a gadget was entered with; nullptr for one no library made.
GadgetRecord *GadgetRecordOf(const struct Gadget *gadget);
// Gadgets entered with a record and not yet unbound.
int GadgetRecordCount();
// Whether the test holds for the record of any gadget entered with one.
bool AnyGadgetRecord(const std::function<bool(const GadgetRecord *)> &test);

// Draws a gadget again if it is attached to an open window (GT_SetGadgetAttrs with a window).
void RefreshGadget(struct Window *window, struct Gadget *gadget);

} // namespace host
