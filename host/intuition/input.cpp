// Pointer and keyboard input, in screen coordinates as the presenters and the script deliver it:
// which window becomes active, what a press went down on (the close or depth gadget, the drag
// bar, a gadget, the window), and which gadget holds the keyboard.
#include "host/intuition.h"
#include "host/intuition/state.h"

#include "host/core/clock.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace host::intuition {

namespace {

class Site final : public GadgetSite {
public:
    Site(ScreenState &state, HostWindow &host, Gadget *gadget)
        : state_(state), host_(host), gadget_(gadget) {}
    Window *window() override { return &host_.window; }
    void Report(ULONG idcmpClass, UWORD code) override {
        Post(state_, host_, idcmpClass, code, gadget_);
    }
    void Redraw() override { DrawGadget(host_, gadget_); }

private:
    ScreenState &state_;
    HostWindow &host_;
    Gadget *gadget_;
};

void TakeKeyboard(ScreenState &state, HostWindow &host) {
    if (Gadget *gadget = host.keyGadget) {
        host.keyGadget = nullptr;
        if (GadgetClass *implementation = GadgetClassOf(gadget)) {
            Site site(state, host, gadget);
            implementation->LoseFocus(gadget, site);
        }
    }
}

void GiveKeyboard(ScreenState &state, HostWindow &host, Gadget *gadget) {
    host.keyGadget = gadget;
    Site site(state, host, gadget);
    GadgetClassOf(gadget)->GainFocus(gadget, site);
}

HostWindow *WindowAt(ScreenState &state, int x, int y) {
    for (auto &host : state.windows) {
        const Window &window = host->window;
        if (Contains({window.LeftEdge, window.TopEdge, window.Width, window.Height}, x, y)) {
            return host.get();
        }
    }
    return nullptr;
}

// The screen a pointer button goes down or up on, with the pointer's place and the shift key
// noted; nullptr without a screen.
ScreenState *NoteButton(int x, int y, bool shift) {
    ScreenState *state = TheScreen();
    if (state == nullptr) {
        return nullptr;
    }
    state->pointerX = x;
    state->pointerY = y;
    state->qualifier = shift ? IEQUALIFIER_LSHIFT : 0;
    return state;
}

constexpr uint64_t MicrosPerIntuiTick = 100000;

bool AsksForTicks(const HostWindow *host) {
    return host != nullptr && (host->window.IDCMPFlags & IDCMP_INTUITICKS) &&
           host->window.UserPort != nullptr;
}

// Whether a tick Intuition sent the window still waits in its port, not yet taken.
bool TickWaiting(const ScreenState &state, const HostWindow &host) {
    const MsgPort *port = host.window.UserPort;
    for (const Node *node = port->mp_MsgList.lh_Head; node->ln_Succ != nullptr;
         node = node->ln_Succ) {
        const auto *message = reinterpret_cast<const IntuiMessage *>(node);
        if (message->ExecMessage.mn_ReplyPort == state.replyPort &&
            message->Class == IDCMP_INTUITICKS && message->IDCMPWindow == &host.window) {
            return true;
        }
    }
    return false;
}

void Tick(ScreenState &state, HostWindow &host) {
    const Press &press = state.press;
    if (press.target == Press::Target::Gadget && press.window == &host) {
        if (GadgetClass *implementation = GadgetClassOf(press.gadget)) {
            Site site(state, host, press.gadget);
            implementation->Tick(press.gadget, site,
                                 RelativeTo(host, press.gadget, state.pointerX, state.pointerY,
                                            state.qualifier != 0));
        }
    }
    if (!TickWaiting(state, host)) {
        Post(state, host, IDCMP_INTUITICKS, 0, nullptr);
    }
}

// The code IDCMP_VANILLAKEY reports for a key that stands for a character, -1 for any other.
int VanillaCode(const KeyPress &key) {
    switch (key.key) {
    case KeyPress::Key::Character:
        return static_cast<unsigned char>(key.character);
    case KeyPress::Key::Return:
        return '\r';
    case KeyPress::Key::Tab:
        return '\t';
    case KeyPress::Key::Escape:
        return 0x1B;
    case KeyPress::Key::Backspace:
        return 0x08;
    case KeyPress::Key::Delete:
        return 0x7F;
    default:
        return -1;
    }
}

bool InTabCycle(const Gadget *gadget) {
    return (gadget->Flags & GFLG_TABCYCLE) != 0 && TakesKeys(gadget);
}

// The gadget of the window's Tab cycle after (or before) the one holding the keyboard, in the
// order of the window's gadget list and wrapping round at its ends; nullptr when the gadget is
// not in the cycle or is alone in it.
Gadget *TabTarget(HostWindow &host, Gadget *from, bool forward) {
    if ((from->Flags & GFLG_TABCYCLE) == 0) {
        return nullptr;
    }
    std::vector<Gadget *> cycle;
    size_t at = 0;
    for (Gadget *gadget = host.window.FirstGadget; gadget != nullptr; gadget = gadget->NextGadget) {
        if (gadget == from) {
            at = cycle.size();
            cycle.push_back(gadget);
        } else if (InTabCycle(gadget)) {
            cycle.push_back(gadget);
        }
    }
    if (cycle.size() < 2) {
        return nullptr;
    }
    return cycle[(at + (forward ? 1 : cycle.size() - 1)) % cycle.size()];
}

void ToFront(ScreenState &state, HostWindow *host, bool front) {
    auto it = std::find_if(state.windows.begin(), state.windows.end(),
                           [host](const auto &entry) { return entry.get() == host; });
    auto entry = std::move(*it);
    state.windows.erase(it);
    state.windows.insert(front ? state.windows.begin() : state.windows.end(), std::move(entry));
    RelinkWindows(state);
}

} // namespace

void Activate(ScreenState &state, HostWindow *host) {
    if (state.active == host) {
        return;
    }
    // The whole frame: the system gadgets' boxes reach down onto the inner area's edge.
    if (HostWindow *previous = state.active) {
        TakeKeyboard(state, *previous);
        DrawFrame(*previous, false);
    }
    state.active = host;
    state.tickWindow = nullptr; // the new window's ticks are timed from now
    if (host != nullptr) {
        DrawFrame(*host, true);
    }
}

} // namespace host::intuition

namespace host {

using namespace intuition;

void PointerPress(int x, int y, bool shift) {
    ScreenState *state = NoteButton(x, y, shift);
    if (state == nullptr) {
        return;
    }
    state->press = {};
    HostWindow *host = WindowAt(*state, x, y);
    Activate(*state, host);
    if (host == nullptr) {
        return;
    }
    const Window &window = host->window;
    const int localX = x - window.LeftEdge;
    const int localY = y - window.TopEdge;
    Press &press = state->press;
    press.window = host;
    if ((window.Flags & WFLG_CLOSEGADGET) && Contains(CloseBox(window), localX, localY)) {
        press.target = Press::Target::Close;
    } else if ((window.Flags & WFLG_DEPTHGADGET) && Contains(DepthBox(window), localX, localY)) {
        press.target = Press::Target::Depth;
    } else if ((window.Flags & WFLG_DRAGBAR) && localY < window.BorderTop) {
        press.target = Press::Target::Drag;
        press.grabX = localX;
        press.grabY = localY;
    } else if (Gadget *gadget = GadgetAt(*host, localX, localY)) {
        const bool gainsKeyboard = host->keyGadget != gadget;
        if (gainsKeyboard) {
            TakeKeyboard(*state, *host);
        }
        press.target = Press::Target::Gadget;
        press.gadget = gadget;
        Site site(*state, *host, gadget);
        GadgetClassOf(gadget)->PointerDown(gadget, site, RelativeTo(*host, gadget, x, y, shift));
        if (gainsKeyboard && TakesKeys(gadget)) {
            GiveKeyboard(*state, *host, gadget);
        }
    } else {
        TakeKeyboard(*state, *host);
        press.target = Press::Target::Window;
        Post(*state, *host, IDCMP_MOUSEBUTTONS, SELECTDOWN, nullptr);
    }
}

void PointerMove(int x, int y) {
    ScreenState *state = TheScreen();
    if (state == nullptr) {
        return;
    }
    if (x == state->pointerX && y == state->pointerY) {
        return; // a pointer that stays put has not moved
    }
    state->pointerX = x;
    state->pointerY = y;
    Press &press = state->press;
    if (press.target == Press::Target::Drag) {
        // However far the pointer goes, the whole window stays on the screen.
        DragTo(press.window->window, state->screen, x - press.grabX, y - press.grabY);
        return;
    }
    if (press.target == Press::Target::Gadget) {
        if (GadgetClass *implementation = GadgetClassOf(press.gadget)) {
            Site site(*state, *press.window, press.gadget);
            implementation->PointerMove(
                press.gadget, site,
                RelativeTo(*press.window, press.gadget, x, y, state->qualifier != 0));
        }
    }
    if (HostWindow *active = state->active;
        active != nullptr && (active->window.Flags & WFLG_REPORTMOUSE)) {
        Post(*state, *active, IDCMP_MOUSEMOVE, 0, nullptr);
    }
}

void PointerRelease(int x, int y, bool shift) {
    ScreenState *state = NoteButton(x, y, shift);
    if (state == nullptr) {
        return;
    }
    const Press press = state->press;
    state->press = {};
    if (press.window == nullptr) {
        return;
    }
    HostWindow &host = *press.window;
    const int localX = x - host.window.LeftEdge;
    const int localY = y - host.window.TopEdge;
    switch (press.target) {
    case Press::Target::Close:
        if (Contains(CloseBox(host.window), localX, localY)) {
            Post(*state, host, IDCMP_CLOSEWINDOW, 0, nullptr);
        }
        break;
    case Press::Target::Depth:
        if (Contains(DepthBox(host.window), localX, localY)) {
            ToFront(*state, &host, state->windows.front().get() != &host);
        }
        break;
    case Press::Target::Gadget:
        if (GadgetClass *implementation = GadgetClassOf(press.gadget)) {
            const PointerEvent event = RelativeTo(host, press.gadget, x, y, shift);
            const bool inside =
                Contains({0, 0, press.gadget->Width, press.gadget->Height}, event.x, event.y);
            Site site(*state, host, press.gadget);
            implementation->PointerUp(press.gadget, site, event, inside);
        }
        break;
    case Press::Target::Window:
        Post(*state, host, IDCMP_MOUSEBUTTONS, SELECTUP, nullptr);
        break;
    case Press::Target::Drag:
    case Press::Target::None:
        break;
    }
}

void KeyDown(const KeyPress &key) {
    ScreenState *state = TheScreen();
    if (state == nullptr || state->active == nullptr) {
        return;
    }
    state->qualifier = key.shift ? IEQUALIFIER_LSHIFT : 0;
    HostWindow &host = *state->active;
    Gadget *gadget = host.keyGadget;
    const int vanilla = VanillaCode(key);
    if (gadget == nullptr) {
        if (vanilla >= 0) {
            Post(*state, host, IDCMP_VANILLAKEY, static_cast<UWORD>(vanilla), nullptr);
        }
        return;
    }
    Site site(*state, host, gadget);
    const KeyResult result = GadgetClassOf(gadget)->Key(gadget, site, key);
    switch (result) {
    case KeyResult::Ignored:
        // A key the field does not take, Escape, still reaches the window, which keeps the
        // field's edit as it stands.
        if (vanilla >= 0) {
            Post(*state, host, IDCMP_VANILLAKEY, static_cast<UWORD>(vanilla), nullptr);
        }
        break;
    case KeyResult::Handled:
        break;
    case KeyResult::EndEdit:
        TakeKeyboard(*state, host);
        break;
    case KeyResult::NextField:
    case KeyResult::PreviousField:
        if (Gadget *next = TabTarget(host, gadget, result == KeyResult::NextField)) {
            site.Report(IDCMP_GADGETUP, '\t');
            TakeKeyboard(*state, host);
            GiveKeyboard(*state, host, next);
        }
        break;
    }
}

void PointerWheel(int x, int y, int notches) {
    PointerMove(x, y);
    ScreenState *state = TheScreen();
    if (state == nullptr || notches == 0) {
        return;
    }
    HostWindow *host = WindowAt(*state, x, y);
    if (host == nullptr) {
        return;
    }
    const Window &window = host->window;
    if (Gadget *gadget = GadgetAt(*host, x - window.LeftEdge, y - window.TopEdge)) {
        Site site(*state, *host, gadget);
        GadgetClassOf(gadget)->Wheel(gadget, site, notches);
    }
}

TickOutcome DeliverTicks() {
    ScreenState *state = TheScreen();
    HostWindow *host = state != nullptr ? state->active : nullptr;
    if (!AsksForTicks(host)) {
        if (state != nullptr) {
            state->tickWindow = nullptr;
        }
        return {};
    }
    const uint64_t now = ElapsedMicros();
    if (state->tickWindow != host) {
        state->tickWindow = host;
        state->lastTickMicros = now;
    }
    TickOutcome outcome;
    while (now - state->lastTickMicros >= MicrosPerIntuiTick) {
        state->lastTickMicros += MicrosPerIntuiTick;
        Tick(*state, *host);
        outcome.delivered = true;
    }
    outcome.untilNextMicros = state->lastTickMicros + MicrosPerIntuiTick - now;
    return outcome;
}

bool AskToClose() {
    ScreenState *state = TheScreen();
    if (state == nullptr) {
        return false;
    }
    auto listens = [](const HostWindow *host) {
        return host != nullptr && (host->window.Flags & WFLG_CLOSEGADGET) &&
               (host->window.IDCMPFlags & IDCMP_CLOSEWINDOW) && host->window.UserPort != nullptr;
    };
    HostWindow *target = listens(state->active) ? state->active : nullptr;
    for (auto it = state->windows.begin(); target == nullptr && it != state->windows.end(); ++it) {
        target = listens(it->get()) ? it->get() : nullptr;
    }
    if (target == nullptr) {
        return false;
    }
    Post(*state, *target, IDCMP_CLOSEWINDOW, 0, nullptr);
    return true;
}

} // namespace host
