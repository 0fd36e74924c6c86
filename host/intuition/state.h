// The inside of the host's intuition: the screen and its windows as every file of this folder
// sees them, and what those files call of one another. Nothing outside host/intuition/ includes it.
#pragma once

#include "host/graphics/canvas.h"
#include "host/intuition/gadget_class.h"
#include "host/presenters/presenter.h"

#include <intuition/intuition.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace host::intuition {

struct HostWindow {
    Window window{};
    RastPort rport{};
    Layer layer{};
    PixelBuffer pixels;
    std::string title;
    MsgPort *ownPort = nullptr;  // the port Intuition made for the window, if any
    Gadget *keyGadget = nullptr; // the gadget holding the keyboard
};

// What the button went down on, followed until it comes up again.
struct Press {
    enum class Target { None, Close, Depth, Drag, Gadget, Window };
    Target target = Target::None;
    HostWindow *window = nullptr;
    Gadget *gadget = nullptr;
    int grabX = 0; // where a dragged window was taken, relative to its corner
    int grabY = 0;
};

struct ScreenState {
    Screen screen{};
    Layer layer{};
    PixelBuffer background;
    PixelBuffer composed;
    std::vector<uint8_t> composingRow; // one row being composed, before it is compared
    int changedFirst = 0;              // the rows composed differently since TakeChangedRows
    int changedLast = 0;
    std::vector<std::unique_ptr<HostWindow>> windows; // front to back
    HostWindow *active = nullptr;
    int locks = 0;
    MsgPort *replyPort = nullptr; // replied messages come back here and are freed at once
    std::unordered_set<IntuiMessage *> messages; // sent and not yet back: queued or taken
    Press press;
    int pointerX = 0;
    int pointerY = 0;
    UWORD qualifier = 0;
    HostWindow *tickWindow = nullptr; // the window the ticks are timed for, once it asks
    uint64_t lastTickMicros = 0;      // when its last tick fell due
    std::unique_ptr<Presenter> presenter;
};

inline bool Contains(const Rect &box, int x, int y) {
    return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

// ---- The screen and its window list (screen.cpp)

// The screen made by DefaultScreen; nullptr before, and for AMIGA_HOST_SCREEN=none.
ScreenState *TheScreen();
HostWindow *Find(ScreenState *state, const Window *window);
// The host window of a window intuition opened and has not closed; anything else is a misuse
// of the call named.
HostWindow &HostWindowOf(const Window *window, const char *call);
// The platform keeps the screen's window list front to back.
void RelinkWindows(ScreenState &state);

// ---- Messages (messages.cpp)

// Makes the screen's reply port, where a replied message goes back to be freed at once.
void MakeReplyPort(ScreenState &state);
void DeleteReplyPort(ScreenState &state);
// Frees the window's messages that still wait in the port, taken by nobody yet.
void FreeQueued(ScreenState &state, MsgPort *port, const Window *window);
// Frees every message sent to the window, queued or taken and not yet replied.
void FreeMessagesOf(ScreenState &state, const Window *window);
// Queues a message of the class at the window's UserPort if the window listens to it; the
// window's mouse position is brought up to date either way.
void Post(ScreenState &state, HostWindow &host, ULONG idcmpClass, UWORD code, APTR address);
void FreeMessagesAtExit();

// ---- The frame (frame.cpp), in the window's own coordinates

Rect CloseBox(const Window &window);
Rect DepthBox(const Window &window);
Rect InnerBox(const Window &window);
// Sets the borders of a new window from its flags and title, and the size of its inner area.
void FitFrame(Window &window);
// The smallest size of a window whose borders FitFrame set: its frame and system gadgets with an
// inner area of one pixel.
Rect SmallestFrame(const Window &window);
void DrawTitleBar(HostWindow &host, bool active);
void DrawFrame(HostWindow &host, bool active);
// Moves a dragged window's corner to (left, top), or as near as keeps the whole window on the
// screen.
void DragTo(Window &window, const Screen &screen, int left, int top);

// ---- The window's gadgets (gadgets.cpp)

void DrawGadget(HostWindow &host, Gadget *gadget);
bool TakesKeys(const Gadget *gadget);
// The enabled gadget with a class under a point of the window, in window coordinates.
Gadget *GadgetAt(HostWindow &host, int x, int y);
// A point of the screen relative to the gadget's top left corner.
PointerEvent RelativeTo(const HostWindow &host, const Gadget *gadget, int x, int y, bool shift);

// ---- The message requester (requester.cpp)

LONG EasyRequestArgs(Window *window, const EasyStruct *easyStruct, ULONG *idcmpPtr,
                     const APTR args);

// ---- Input (input.cpp)

// Makes the window (or none) the active one: its title bar shows it, the previous one loses
// the keyboard.
void Activate(ScreenState &state, HostWindow *host);

} // namespace host::intuition
