// A window's gadgets as intuition sees them: where each sits in the window, which one is under
// the pointer, and how each is drawn by its class.
#include "host/intuition.h"
#include "host/intuition/state.h"

namespace host::intuition {

namespace {

// Gadgets of a GIMMEZEROZERO window are placed in its inner area, others in the whole window.
Canvas ContainerCanvas(HostWindow &host) {
    if (host.window.Flags & WFLG_GIMMEZEROZERO) {
        return host.layer.canvas;
    }
    return {&host.pixels, 0, 0, {0, 0, host.pixels.width, host.pixels.height}};
}

Rect GadgetBox(const Gadget *gadget) {
    return {gadget->LeftEdge, gadget->TopEdge, gadget->Width, gadget->Height};
}

bool Usable(const Gadget *gadget) {
    return GadgetClassOf(gadget) != nullptr && !(gadget->Flags & GFLG_DISABLED);
}

} // namespace

void DrawGadget(HostWindow &host, Gadget *gadget) {
    GadgetClass *implementation = GadgetClassOf(gadget);
    if (implementation == nullptr) {
        return;
    }
    const Canvas canvas = ContainerCanvas(host);
    const Rect box = GadgetBox(gadget);
    FillRect(canvas, box.left, box.top, box.left + box.width - 1, box.top + box.height - 1,
             BackgroundPen);
    implementation->Render(gadget, canvas);
    if (gadget->Flags & GFLG_DISABLED) {
        GhostRect(canvas, box.left, box.top, box.width, box.height);
    }
}

bool TakesKeys(const Gadget *gadget) {
    return Usable(gadget) && GadgetClassOf(gadget)->TakesKeys();
}

Gadget *GadgetAt(HostWindow &host, int x, int y) {
    const Window &window = host.window;
    const bool zeroZero = window.Flags & WFLG_GIMMEZEROZERO;
    if (zeroZero && !Contains(InnerBox(window), x, y)) {
        return nullptr;
    }
    const int containerX = zeroZero ? x - window.BorderLeft : x;
    const int containerY = zeroZero ? y - window.BorderTop : y;
    for (Gadget *gadget = window.FirstGadget; gadget != nullptr; gadget = gadget->NextGadget) {
        if (Usable(gadget) && Contains(GadgetBox(gadget), containerX, containerY)) {
            return gadget;
        }
    }
    return nullptr;
}

PointerEvent RelativeTo(const HostWindow &host, const Gadget *gadget, int x, int y, bool shift) {
    const Window &window = host.window;
    const bool zeroZero = window.Flags & WFLG_GIMMEZEROZERO;
    const int originX = window.LeftEdge + (zeroZero ? window.BorderLeft : 0) + gadget->LeftEdge;
    const int originY = window.TopEdge + (zeroZero ? window.BorderTop : 0) + gadget->TopEdge;
    return {x - originX, y - originY, shift};
}

} // namespace host::intuition

namespace host {

using namespace intuition;

void ForgetGadget(const Gadget *gadget) {
    if (ScreenState *state = TheScreen()) {
        if (state->press.gadget == gadget) {
            state->press = {};
        }
        for (auto &host : state->windows) {
            if (host->keyGadget == gadget) {
                host->keyGadget = nullptr;
            }
        }
    }
}

const Window *WindowHolding(const Gadget *gadget) {
    if (ScreenState *state = TheScreen()) {
        for (auto &host : state->windows) {
            for (const Gadget *attached = host->window.FirstGadget; attached != nullptr;
                 attached = attached->NextGadget) {
                if (attached == gadget) {
                    return &host->window;
                }
            }
        }
    }
    return nullptr;
}

void RefreshGadget(Window *window, Gadget *gadget) {
    HostWindow *host = Find(TheScreen(), window);
    if (host == nullptr) {
        return;
    }
    for (Gadget *attached = window->FirstGadget; attached != nullptr;
         attached = attached->NextGadget) {
        if (attached == gadget) {
            DrawGadget(*host, gadget);
            return;
        }
    }
}

} // namespace host
