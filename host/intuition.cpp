// intuition.library's calls on the host and its interface table: locking the default public
// screen, opening and closing windows, their IDCMP and their gadget lists.
#include "host/intuition.h"
#include "host/intuition/state.h"

#include "host/core/fail.h"
#include "host/core/libraries.h"
#include "host/core/tags.h"
#include "host/gadtools.h"

#include <interfaces/intuition.h>
#include <proto/exec.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace host::intuition {

namespace {

// The host's one public screen is the default one, and it goes by the name the platform gives
// its default public screen.
constexpr const char *DefaultPubScreenName = "Workbench";

bool NamesDefaultScreen(CONST_STRPTR name) {
    return std::strcmp(name, DefaultPubScreenName) == 0;
}

Screen *LockPubScreen(CONST_STRPTR name) {
    if (name != nullptr && !NamesDefaultScreen(name)) {
        return nullptr;
    }
    Screen *screen = DefaultScreen();
    if (screen != nullptr) {
        TheScreen()->locks++;
    }
    return screen;
}

// A name says which screen to unlock; the screen pointer counts only without one. Windows keep
// their screen open by themselves, so unlocking it while windows stay open on it is fine; a
// visual information describes the screen only while a lock keeps it.
void UnlockPubScreen(CONST_STRPTR name, Screen *screen) {
    ScreenState *state = TheScreen();
    if (name != nullptr) {
        if (!NamesDefaultScreen(name)) {
            return;
        }
        screen = state != nullptr ? &state->screen : nullptr;
    } else if (screen == nullptr) {
        return;
    }
    if (state == nullptr || screen != &state->screen || state->locks == 0) {
        HOST_PROGRAMMER_ERROR("UnlockPubScreen without a matching lock");
    }
    if (state->locks == 1 && VisualInfoCountOn(screen) != 0) {
        HOST_PROGRAMMER_ERROR("UnlockPubScreen gives up the last lock while a visual information "
                              "of the screen is still held; FreeVisualInfo comes first");
    }
    state->locks--;
}

// The tags of OpenWindowTagList that matter.
struct WindowRequest {
    LONG left = 0;
    LONG top = 0;
    std::optional<LONG> width; // the screen's when not given
    std::optional<LONG> height;
    std::optional<LONG> minWidth; // the smallest the frame allows when not given
    std::optional<LONG> minHeight;
    bool autoAdjust = true; // the default for a window opened from tags alone
    ULONG flags = 0;
    ULONG idcmp = 0;
    CONST_STRPTR title = nullptr;
};

WindowRequest ReadWindowTags(const TagItem *tags) {
    WindowRequest request;
    while (const TagItem *tag = NextTag(&tags)) {
        const auto number = static_cast<LONG>(tag->ti_Data);
        switch (tag->ti_Tag) {
        case WA_Left:
            request.left = number;
            break;
        case WA_Top:
            request.top = number;
            break;
        case WA_Width:
            request.width = number;
            break;
        case WA_Height:
            request.height = number;
            break;
        case WA_MinWidth:
            request.minWidth = number;
            break;
        case WA_MinHeight:
            request.minHeight = number;
            break;
        case WA_AutoAdjust:
            request.autoAdjust = tag->ti_Data != 0;
            break;
        case WA_Flags:
            request.flags = static_cast<ULONG>(tag->ti_Data);
            break;
        case WA_IDCMP:
            request.idcmp = static_cast<ULONG>(tag->ti_Data);
            break;
        case WA_Title:
            request.title = reinterpret_cast<CONST_STRPTR>(tag->ti_Data);
            break;
        default:
            break;
        }
    }
    return request;
}

// One side of a window's box on the screen. With auto-adjust the window is first moved onto the
// screen, then, if it is still too big, shrunk to the screen but not below its minimum; without,
// the window must lie on the screen as asked. False when it cannot be made to fit.
bool FitSide(LONG &start, LONG &length, LONG minimum, LONG screenLength, bool autoAdjust) {
    if (!autoAdjust) {
        return start >= 0 && length <= screenLength && start <= screenLength - length;
    }
    start = std::clamp<LONG>(start, 0, std::max<LONG>(0, screenLength - length));
    if (length > screenLength) {
        length = std::max(screenLength, minimum);
    }
    return length <= screenLength;
}

Window *OpenWindowTagList(const NewWindow *newWindow, const TagItem *tags) {
    if (newWindow != nullptr) {
        HOST_PROGRAMMER_ERROR("OpenWindowTagList with a NewWindow is not supported; pass tags");
    }
    if (ShouldFail("OpenWindow") || DefaultScreen() == nullptr) {
        return nullptr;
    }
    ScreenState &state = *TheScreen();
    const WindowRequest request = ReadWindowTags(tags);
    LONG left = request.left;
    LONG top = request.top;
    LONG width = request.width.value_or(state.screen.Width);
    LONG height = request.height.value_or(state.screen.Height);
    if (width < 1 || height < 1) {
        return nullptr;
    }

    auto host = std::make_unique<HostWindow>();
    Window &window = host->window;
    window.Flags = request.flags;
    if (request.title != nullptr) {
        host->title = request.title;
        window.Title = host->title.data();
    }
    window.WScreen = &state.screen;
    FitFrame(window);
    const Rect smallest = SmallestFrame(window);
    if (!FitSide(left, width, request.minWidth.value_or(smallest.width), state.screen.Width,
                 request.autoAdjust) ||
        !FitSide(top, height, request.minHeight.value_or(smallest.height), state.screen.Height,
                 request.autoAdjust)) {
        return nullptr;
    }
    window.LeftEdge = static_cast<WORD>(left);
    window.TopEdge = static_cast<WORD>(top);
    window.Width = static_cast<WORD>(width);
    window.Height = static_cast<WORD>(height);
    FitFrame(window);

    host->pixels = {width, height, std::vector<uint8_t>(size_t(width) * height, BackgroundPen)};
    if (window.Flags & WFLG_GIMMEZEROZERO) {
        host->layer.canvas = {&host->pixels, window.BorderLeft, window.BorderTop, InnerBox(window)};
    } else {
        host->layer.canvas = {&host->pixels, 0, 0, {0, 0, width, height}};
    }
    host->rport.Layer = &host->layer;
    host->rport.FgPen = TextPen;
    host->rport.BgPen = BackgroundPen;
    window.RPort = &host->rport;
    window.WindowPort = state.replyPort;
    if (request.idcmp != 0) {
        host->ownPort = IExec->CreateMsgPort();
        if (host->ownPort == nullptr) {
            return nullptr;
        }
        window.UserPort = host->ownPort;
        window.IDCMPFlags = request.idcmp;
    }

    HostWindow *opened = host.get();
    state.windows.insert(state.windows.begin(), std::move(host));
    RelinkWindows(state);
    DrawFrame(*opened, false);
    if (window.Flags & WFLG_ACTIVATE) {
        Activate(state, opened);
    }
    return &opened->window;
}

void CloseWindow(Window *window) {
    if (window == nullptr) {
        return;
    }
    HostWindow &host = HostWindowOf(window, "CloseWindow");
    ScreenState &state = *TheScreen();
    if (state.press.window == &host) {
        state.press = {};
    }
    const bool wasActive = state.active == &host;
    if (wasActive) {
        state.active = nullptr;
    }
    // Every message sent to the window goes with it, also one taken and not yet replied.
    FreeMessagesOf(state, window);
    if (host.ownPort != nullptr) {
        IExec->DeleteMsgPort(host.ownPort);
    }
    // The gadgets stay with their owner, who frees them after the window is gone.
    state.windows.erase(std::find_if(state.windows.begin(), state.windows.end(),
                                     [&host](const auto &entry) { return entry.get() == &host; }));
    RelinkWindows(state);
    // The window a requester was opened over takes the keyboard again when it closes.
    if (wasActive && !state.windows.empty()) {
        Activate(state, state.windows.front().get());
    }
}

BOOL ModifyIDCMP(Window *window, ULONG flags) {
    HostWindow &host = HostWindowOf(window, "ModifyIDCMP");
    ScreenState &state = *TheScreen();
    if (flags == 0) {
        // A port Intuition made and still finds in UserPort goes away with its waiting messages.
        // A caller that took the port out of UserPort first has taken it over: Intuition gives
        // up only its side, and the port, with anything still in it, is the caller's to delete.
        if (window->UserPort != nullptr && window->UserPort == host.ownPort) {
            FreeQueued(state, host.ownPort, window);
            IExec->DeleteMsgPort(host.ownPort);
            window->UserPort = nullptr;
        }
        host.ownPort = nullptr;
        window->IDCMPFlags = 0;
        return TRUE;
    }
    if (window->UserPort == nullptr) {
        if (host.ownPort == nullptr) {
            host.ownPort = IExec->CreateMsgPort();
            if (host.ownPort == nullptr) {
                return FALSE;
            }
        }
        window->UserPort = host.ownPort;
    }
    window->IDCMPFlags = flags;
    return TRUE;
}

UWORD AddGList(Window *window, Gadget *gadget, UWORD position, WORD numGad, Requester *) {
    HostWindowOf(window, "AddGList");
    if (gadget == nullptr) {
        return 0;
    }
    Gadget *last = gadget;
    for (WORD taken = 1; last->NextGadget != nullptr && (numGad < 0 || taken < numGad); taken++) {
        last = last->NextGadget;
    }
    Gadget **link = &window->FirstGadget;
    UWORD at = 0;
    while (*link != nullptr && at < position) {
        link = &(*link)->NextGadget;
        at++;
    }
    last->NextGadget = *link;
    *link = gadget;
    return at;
}

void RefreshGList(Gadget *gadgets, Window *window, Requester *, WORD numGad) {
    HostWindow &host = HostWindowOf(window, "RefreshGList");
    for (Gadget *gadget = gadgets; gadget != nullptr && numGad != 0;
         gadget = gadget->NextGadget, numGad--) {
        DrawGadget(host, gadget);
    }
}

} // namespace

} // namespace host::intuition

namespace host {

struct Interface *IntuitionMainInterface() {
    static IntuitionIFace iface{
        .Data = {},
#define HOST_CALL(name, offset, function) .name = function,
#include "host/intuition.def"
    };
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
