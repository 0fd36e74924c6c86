// Host-side face of intuition: what the presenters, the script, the dump and tests need of the
// screen and its windows beyond the platform's calls.
#pragma once

#include "host/graphics/canvas.h"
#include "host/intuition/gadget_class.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Locks on the default public screen not yet given back.
int PubScreenLockCount();
// The default public screen, made if it does not exist yet; NULL when AMIGA_HOST_SCREEN=none.
struct Screen *DefaultScreen();
// Forgets the screen and its presenter so the next lock reads the environment again; for tests,
// only while no window is open and no lock is held.
void DiscardScreen();

// Input in screen coordinates, as a presenter or the script delivers it.
void PointerPress(int x, int y, bool shift);
void PointerRelease(int x, int y, bool shift);
void PointerMove(int x, int y);
void KeyDown(const KeyPress &key);
// The wheel turned by notches with the pointer at x, y: positive towards the user, which scrolls
// a list on to later entries, negative away. The gadget under the pointer takes it.
void PointerWheel(int x, int y, int notches);
// The desktop window of the screen is being closed: the active window is asked to close (or,
// failing that, the frontmost one with a close gadget). False when no window can be asked.
bool AskToClose();
// A gadget is going away (its class is unbound): it stops being the target of the pointer's
// press and of the keyboard.
void ForgetGadget(const struct Gadget *gadget);
// The open window whose gadget list holds the gadget; nullptr when none does.
const struct Window *WindowHolding(const struct Gadget *gadget);

// The titles of the open windows, front to back, for the report of what a program still holds
// at exit.
std::vector<std::string> OpenWindowTitles();

// IDCMP_INTUITICKS, about ten a second, go to the active window while it asks for them, one at a
// time: none is sent while the last still waits in the window's port. Each tick also repeats
// what a press held on one of the window's gadgets repeats. A presenter calls this while the
// program waits: it delivers the ticks that fell due since the window became active (or began
// to ask) and says how long until the next one, or that none will come until another window
// becomes active or this one asks.
struct TickOutcome {
    bool delivered = false; // at least one tick fell due
    std::optional<uint64_t> untilNextMicros;
};
TickOutcome DeliverTicks();

// The screen as it looks now: the background with the windows over it, back to front.
const PixelBuffer &ComposeScreen();

// The band of rows, first to before last, that a composition changed since the last call: a
// presenter shows only those. Empty (first == last) when nothing changed.
struct RowBand {
    int first = 0;
    int last = 0;
};
RowBand TakeChangedRows();

// What the dump shows of a window, in screen coordinates.
struct GadgetView {
    const struct Gadget *gadget;
    Rect box;
    bool disabled;
};
struct WindowView {
    std::string title;
    Rect box;
    Rect inner;
    std::optional<Rect> closeGadget;
    std::vector<GadgetView> gadgets; // those with a class, in list order
};
// The open windows, front to back.
std::vector<WindowView> WindowViews();

// The screen as data (see docs/host.md), as a picture and as its pens (a greyscale PGM whose
// grey levels are the pens); false when the file cannot be written.
nlohmann::json DumpScreen();
bool WriteDump(const std::string &path);
// The picture is there only in a build with libpng (host/intuition/snapshot.cpp), and only
// where libpng can be loaded: when it cannot, why says so.
bool WriteSnapshot(const std::string &path, std::string &why);
bool WritePens(const std::string &path);

} // namespace host
