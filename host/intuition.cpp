// intuition.library of the host: the default public screen, windows with the platform's frame,
// their gadgets and input messages. Each window draws into a buffer of its own; the screen is
// composed from them for the presenter, which feeds pointer and key input back in here.
#include "host/intuition.h"

#include "host/clock.h"
#include "host/exec.h"
#include "host/fail.h"
#include "host/libraries.h"
#include "host/presenters/presenter.h"
#include "host/tags.h"

#include <interfaces/intuition.h>
#include <proto/exec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

namespace {

constexpr int DefaultScreenWidth = 640;
constexpr int DefaultScreenHeight = 480;
constexpr int LargestScreenSide = 4096;
constexpr int LargestWindowSide = 8192;
constexpr const char *ScreenTitle = "Host Screen";

// The frame: a title bar one text line high with room for the gadgets' bevels.
constexpr int TitleBarHeight = FontHeight + 3;
constexpr int SideBorder = 4;
constexpr int BottomBorder = 2;
constexpr int ThinTopBorder = 2;
constexpr int SystemGadgetWidth = 18;
constexpr int ScreenBarHeight = FontHeight + 2;
// How much of a dragged window's title bar stays on the screen at the least, across.
constexpr int DragHold = 2 * SystemGadgetWidth;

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
    std::vector<std::unique_ptr<HostWindow>> windows; // front to back
    HostWindow *active = nullptr;
    int locks = 0;
    MsgPort *replyPort = nullptr; // where replied messages come back to be freed
    Press press;
    int pointerX = 0;
    int pointerY = 0;
    UWORD qualifier = 0;
    std::unique_ptr<Presenter> presenter;
};

struct ScreenSlot {
    bool made = false; // the environment was read; screen stays null for AMIGA_HOST_SCREEN=none
    std::unique_ptr<ScreenState> screen;
};

ScreenSlot &Slot() {
    static ScreenSlot slot;
    return slot;
}

ScreenState *Current() {
    return Slot().screen.get();
}

// Gadget classes live apart from the screen: GadTools binds them before any window exists.
std::unordered_map<const Gadget *, GadgetClass *> &GadgetClasses() {
    static std::unordered_map<const Gadget *, GadgetClass *> classes;
    return classes;
}

bool Contains(const Rect &box, int x, int y) {
    return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

// ---- Messages

bool IsOurs(const Message *message, const ScreenState &state) {
    return message->mn_ReplyPort == state.replyPort;
}

void FreeReplied(ScreenState &state) {
    while (Message *message = IExec->GetMsg(state.replyPort)) {
        delete reinterpret_cast<IntuiMessage *>(message);
    }
}

// Takes the window's messages that nobody has taken yet out of a port and frees them.
void FreeQueued(ScreenState &state, MsgPort *port, const Window *window) {
    if (port == nullptr) {
        return;
    }
    Node *node = port->mp_MsgList.lh_Head;
    while (node->ln_Succ != nullptr) {
        Node *next = node->ln_Succ;
        auto *message = reinterpret_cast<IntuiMessage *>(node);
        if (IsOurs(&message->ExecMessage, state) && message->IDCMPWindow == window) {
            IExec->Remove(node);
            delete message;
        }
        node = next;
    }
}

void Post(ScreenState &state, HostWindow &host, ULONG idcmpClass, UWORD code, APTR address) {
    Window &window = host.window;
    window.MouseX = static_cast<WORD>(state.pointerX - window.LeftEdge);
    window.MouseY = static_cast<WORD>(state.pointerY - window.TopEdge);
    window.GZZMouseX = static_cast<WORD>(window.MouseX - window.BorderLeft);
    window.GZZMouseY = static_cast<WORD>(window.MouseY - window.BorderTop);
    if (!(window.IDCMPFlags & idcmpClass) || window.UserPort == nullptr) {
        return;
    }
    auto *message = new IntuiMessage{};
    message->ExecMessage.mn_Node.ln_Type = NT_MESSAGE;
    message->ExecMessage.mn_ReplyPort = state.replyPort;
    message->ExecMessage.mn_Length = sizeof(IntuiMessage);
    message->Class = idcmpClass;
    message->Code = code;
    message->Qualifier = state.qualifier;
    message->IAddress = address;
    message->MouseX = window.MouseX;
    message->MouseY = window.MouseY;
    const uint64_t now = ElapsedMicros();
    message->Seconds = static_cast<ULONG>(now / 1000000);
    message->Micros = static_cast<ULONG>(now % 1000000);
    message->IDCMPWindow = &window;
    IExec->PutMsg(window.UserPort, &message->ExecMessage);
}

// ---- Geometry of a window, in its own coordinates

bool HasTitleBar(const Window &window) {
    return window.Title != nullptr ||
           (window.Flags & (WFLG_DRAGBAR | WFLG_CLOSEGADGET | WFLG_DEPTHGADGET));
}

Rect CloseBox(const Window &window) {
    return {0, 0, SystemGadgetWidth, window.BorderTop};
}

Rect DepthBox(const Window &window) {
    return {window.Width - SystemGadgetWidth, 0, SystemGadgetWidth, window.BorderTop};
}

Rect InnerBox(const Window &window) {
    return {window.BorderLeft, window.BorderTop, window.GZZWidth, window.GZZHeight};
}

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

// ---- Drawing

void DrawTitleBar(HostWindow &host, bool active) {
    const Window &window = host.window;
    if (window.Flags & WFLG_BORDERLESS) {
        return;
    }
    const Canvas whole{&host.pixels, 0, 0, {0, 0, host.pixels.width, host.pixels.height}};
    FillRect(whole, 1, 1, window.Width - 2, window.BorderTop - 2, active ? FillPen : BackgroundPen);
    DrawBevel(whole, 0, 0, window.Width, window.Height, false);
    if (!HasTitleBar(window)) {
        return;
    }
    int textLeft = 4;
    int textRight = window.Width - 4;
    if (window.Flags & WFLG_CLOSEGADGET) {
        const Rect box = CloseBox(window);
        FillRect(whole, box.left + 1, box.top + 1, box.left + box.width - 2,
                 box.top + box.height - 2, BackgroundPen);
        DrawBevel(whole, box.left, box.top, box.width, box.height, false);
        const int middleX = box.left + box.width / 2;
        const int middleY = box.top + box.height / 2;
        FillRect(whole, middleX - 3, middleY - 2, middleX + 2, middleY + 2, ShadowPen);
        FillRect(whole, middleX - 2, middleY - 1, middleX + 1, middleY + 1, ShinePen);
        textLeft = box.left + box.width + 4;
    }
    if (window.Flags & WFLG_DEPTHGADGET) {
        const Rect box = DepthBox(window);
        FillRect(whole, box.left + 1, box.top + 1, box.left + box.width - 2,
                 box.top + box.height - 2, BackgroundPen);
        DrawBevel(whole, box.left, box.top, box.width, box.height, false);
        const int x = box.left + 4;
        const int y = box.top + 2;
        FillRect(whole, x, y, x + 6, y + 4, ShadowPen);
        FillRect(whole, x + 4, y + 3, x + 10, y + 7, ShadowPen);
        FillRect(whole, x + 5, y + 4, x + 9, y + 6, ShinePen);
        textRight = box.left - 4;
    }
    if (!host.title.empty()) {
        const Canvas titleArea{
            &host.pixels,
            0,
            0,
            {textLeft, 1, std::max(textRight - textLeft, 0), window.BorderTop - 2}};
        DrawText(titleArea, textLeft, (window.BorderTop - FontHeight) / 2, host.title, TextPen);
    }
}

void DrawFrame(HostWindow &host, bool active) {
    const Window &window = host.window;
    if (window.Flags & WFLG_BORDERLESS) {
        return;
    }
    const Canvas whole{&host.pixels, 0, 0, {0, 0, host.pixels.width, host.pixels.height}};
    DrawTitleBar(host, active);
    if (window.GZZWidth > 0 && window.GZZHeight > 0) {
        DrawBevel(whole, window.BorderLeft - 1, window.BorderTop - 1, window.GZZWidth + 2,
                  window.GZZHeight + 2, true);
    }
}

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

void DrawScreenBar(ScreenState &state) {
    const Canvas &canvas = state.layer.canvas;
    FillRect(canvas, 0, 0, state.background.width - 1, ScreenBarHeight - 2, ShinePen);
    FillRect(canvas, 0, ScreenBarHeight - 1, state.background.width - 1, ScreenBarHeight - 1,
             ShadowPen);
    DrawText(canvas, 4, 1, ScreenTitle, TextPen);
}

// ---- Windows

HostWindow *Find(ScreenState *state, const Window *window) {
    if (state == nullptr || window == nullptr) {
        return nullptr;
    }
    for (auto &host : state->windows) {
        if (&host->window == window) {
            return host.get();
        }
    }
    return nullptr;
}

HostWindow &Known(const Window *window) {
    HostWindow *host = Find(Current(), window);
    if (host == nullptr) {
        HOST_PROGRAMMER_ERROR("a window intuition did not open, or one already closed");
    }
    return *host;
}

// The platform keeps the screen's window list front to back.
void RelinkWindows(ScreenState &state) {
    Window *next = nullptr;
    for (auto it = state.windows.rbegin(); it != state.windows.rend(); ++it) {
        (*it)->window.NextWindow = next;
        next = &(*it)->window;
    }
    state.screen.FirstWindow = next;
}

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

void Activate(ScreenState &state, HostWindow *host) {
    if (state.active == host) {
        return;
    }
    if (HostWindow *previous = state.active) {
        TakeKeyboard(state, *previous);
        DrawTitleBar(*previous, false);
    }
    state.active = host;
    if (host != nullptr) {
        DrawTitleBar(*host, true);
    }
}

bool Usable(const Gadget *gadget) {
    return GadgetClassOf(gadget) != nullptr && !(gadget->Flags & GFLG_DISABLED);
}

bool TakesKeys(const Gadget *gadget) {
    return Usable(gadget) && GadgetClassOf(gadget)->TakesKeys();
}

// The enabled gadget with a class under a point of the window, in window coordinates.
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
    ScreenState *state = Current();
    if (state == nullptr) {
        return nullptr;
    }
    FreeReplied(*state);
    state->pointerX = x;
    state->pointerY = y;
    state->qualifier = shift ? IEQUALIFIER_LSHIFT : 0;
    return state;
}

PointerEvent RelativeTo(const HostWindow &host, const Gadget *gadget, int x, int y, bool shift) {
    const Window &window = host.window;
    const bool zeroZero = window.Flags & WFLG_GIMMEZEROZERO;
    const int originX = window.LeftEdge + (zeroZero ? window.BorderLeft : 0) + gadget->LeftEdge;
    const int originY = window.TopEdge + (zeroZero ? window.BorderTop : 0) + gadget->TopEdge;
    return {x - originX, y - originY, shift};
}

void ToFront(ScreenState &state, HostWindow *host, bool front) {
    auto it = std::find_if(state.windows.begin(), state.windows.end(),
                           [host](const auto &entry) { return entry.get() == host; });
    auto entry = std::move(*it);
    state.windows.erase(it);
    state.windows.insert(front ? state.windows.begin() : state.windows.end(), std::move(entry));
    RelinkWindows(state);
}

bool ParseScreenSize(const char *setting, int &width, int &height) {
    char tail = 0;
    return std::sscanf(setting, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 &&
           height > ScreenBarHeight && width <= LargestScreenSide && height <= LargestScreenSide;
}

void IdleUntilInput() {
    if (ScreenState *state = Current()) {
        state->presenter->AwaitInput();
    }
}

// At exit, also one in the middle of a run, the messages and ports Intuition made go back while
// exec is still there; the windows themselves go with the screen's static state.
void FreeMessagesAtExit() {
    ScreenState *state = Current();
    if (state == nullptr || IExec == nullptr) {
        return;
    }
    for (auto &host : state->windows) {
        FreeQueued(*state, host->window.UserPort, &host->window);
        if (host->ownPort != nullptr) {
            FreeQueued(*state, host->ownPort, &host->window);
            IExec->DeleteMsgPort(host->ownPort);
            if (host->window.UserPort == host->ownPort) {
                host->window.UserPort = nullptr;
            }
            host->ownPort = nullptr;
        }
    }
    FreeReplied(*state);
    IExec->DeleteMsgPort(state->replyPort);
    state->replyPort = nullptr;
}

std::unique_ptr<ScreenState> MakeScreen() {
    int width = DefaultScreenWidth;
    int height = DefaultScreenHeight;
    if (const char *setting = std::getenv("AMIGA_HOST_SCREEN")) {
        if (std::string_view(setting) == "none") {
            return nullptr;
        }
        if (!ParseScreenSize(setting, width, height)) {
            std::fprintf(stderr, "AMIGA_HOST_SCREEN=%s: not WIDTHxHEIGHT; using %dx%d\n", setting,
                         DefaultScreenWidth, DefaultScreenHeight);
            width = DefaultScreenWidth;
            height = DefaultScreenHeight;
        }
    }
    auto state = std::make_unique<ScreenState>();
    state->background = {width, height,
                         std::vector<uint8_t>(size_t(width) * height, BackgroundPen)};
    state->layer.canvas = {&state->background, 0, 0, {0, 0, width, height}};
    Screen &screen = state->screen;
    screen.Width = static_cast<WORD>(width);
    screen.Height = static_cast<WORD>(height);
    screen.Title = ScreenTitle;
    screen.BarHeight = ScreenBarHeight;
    screen.RastPort.Layer = &state->layer;
    screen.RastPort.FgPen = TextPen;
    DrawScreenBar(*state);
    state->replyPort = IExec->CreateMsgPort();
    if (state->replyPort == nullptr) {
        HOST_PROGRAMMER_ERROR("no signal left for intuition's reply port");
    }
    state->replyPort->mp_Flags = PA_IGNORE;
    return state;
}

// ---- The library's calls

Screen *LockPubScreen(CONST_STRPTR name) {
    if (name != nullptr) {
        return nullptr; // only the default public screen exists
    }
    Screen *screen = DefaultScreen();
    if (screen != nullptr) {
        Current()->locks++;
    }
    return screen;
}

void UnlockPubScreen(CONST_STRPTR, Screen *screen) {
    ScreenState *state = Current();
    if (screen == nullptr || state == nullptr || screen != &state->screen) {
        return;
    }
    if (state->locks == 0) {
        HOST_PROGRAMMER_ERROR("UnlockPubScreen without a lock");
    }
    state->locks--;
}

// The tags of OpenWindowTagList that matter.
struct WindowRequest {
    LONG left = 0;
    LONG top = 0;
    std::optional<LONG> width; // the screen's when not given
    std::optional<LONG> height;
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

Window *OpenWindowTagList(const NewWindow *newWindow, const TagItem *tags) {
    if (newWindow != nullptr) {
        HOST_PROGRAMMER_ERROR("OpenWindowTagList with a NewWindow is not supported; pass tags");
    }
    if (ShouldFail("OpenWindow") || DefaultScreen() == nullptr) {
        return nullptr;
    }
    ScreenState &state = *Current();
    const WindowRequest request = ReadWindowTags(tags);
    const LONG width = request.width.value_or(state.screen.Width);
    const LONG height = request.height.value_or(state.screen.Height);
    if (width < 1 || height < 1 || width > LargestWindowSide || height > LargestWindowSide) {
        return nullptr;
    }

    auto host = std::make_unique<HostWindow>();
    Window &window = host->window;
    window.LeftEdge = static_cast<WORD>(request.left);
    window.TopEdge = static_cast<WORD>(request.top);
    window.Width = static_cast<WORD>(width);
    window.Height = static_cast<WORD>(height);
    window.Flags = request.flags;
    if (request.title != nullptr) {
        host->title = request.title;
        window.Title = host->title.c_str();
    }
    window.WScreen = &state.screen;
    if (!(window.Flags & WFLG_BORDERLESS)) {
        window.BorderLeft = SideBorder;
        window.BorderRight = SideBorder;
        window.BorderBottom = BottomBorder;
        window.BorderTop = HasTitleBar(window) ? TitleBarHeight : ThinTopBorder;
    }
    window.GZZWidth =
        static_cast<WORD>(std::max(width - window.BorderLeft - window.BorderRight, 0));
    window.GZZHeight =
        static_cast<WORD>(std::max(height - window.BorderTop - window.BorderBottom, 0));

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
    HostWindow &host = Known(window);
    ScreenState &state = *Current();
    if (state.press.window == &host) {
        state.press = {};
    }
    const bool wasActive = state.active == &host;
    if (wasActive) {
        state.active = nullptr;
    }
    FreeQueued(state, window->UserPort, window);
    if (host.ownPort != nullptr) {
        FreeQueued(state, host.ownPort, window);
        IExec->DeleteMsgPort(host.ownPort);
    }
    FreeReplied(state);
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
    HostWindow &host = Known(window);
    ScreenState &state = *Current();
    if (flags == 0) {
        // A caller that shares one port between windows takes it out of UserPort first; only
        // a port Intuition still finds there and made itself goes away.
        if (window->UserPort != nullptr && window->UserPort == host.ownPort) {
            FreeQueued(state, host.ownPort, window);
            IExec->DeleteMsgPort(host.ownPort);
            host.ownPort = nullptr;
            window->UserPort = nullptr;
        }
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
    Known(window);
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
    HostWindow &host = Known(window);
    for (Gadget *gadget = gadgets; gadget != nullptr && numGad != 0;
         gadget = gadget->NextGadget, numGad--) {
        DrawGadget(host, gadget);
    }
}

} // namespace

// ---- Host side

Screen *DefaultScreen() {
    ScreenSlot &slot = Slot();
    if (!slot.made) {
        slot.made = true;
        slot.screen = MakeScreen();
        if (ScreenState *state = slot.screen.get()) {
            static const bool registered = std::atexit(FreeMessagesAtExit) == 0;
            (void)registered;
            state->presenter = CreatePresenter(state->screen.Width, state->screen.Height);
            SetIdleHook(IdleUntilInput);
        }
    }
    return slot.screen ? &slot.screen->screen : nullptr;
}

int PubScreenLockCount() {
    const ScreenState *state = Current();
    return state != nullptr ? state->locks : 0;
}

void DiscardScreen() {
    ScreenSlot &slot = Slot();
    if (ScreenState *state = slot.screen.get()) {
        if (!state->windows.empty() || state->locks != 0) {
            HOST_PROGRAMMER_ERROR("DiscardScreen while windows are open or locks are held");
        }
        SetIdleHook(nullptr);
        FreeReplied(*state);
        IExec->DeleteMsgPort(state->replyPort);
    }
    slot.screen.reset();
    slot.made = false;
}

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
        if (host->keyGadget != gadget) {
            TakeKeyboard(*state, *host);
            if (TakesKeys(gadget)) {
                GiveKeyboard(*state, *host, gadget);
            }
        }
        press.target = Press::Target::Gadget;
        press.gadget = gadget;
        Site site(*state, *host, gadget);
        GadgetClassOf(gadget)->PointerDown(gadget, site, RelativeTo(*host, gadget, x, y, shift));
    } else {
        TakeKeyboard(*state, *host);
        press.target = Press::Target::Window;
        Post(*state, *host, IDCMP_MOUSEBUTTONS, SELECTDOWN, nullptr);
    }
}

void PointerMove(int x, int y) {
    ScreenState *state = Current();
    if (state == nullptr) {
        return;
    }
    FreeReplied(*state);
    if (x == state->pointerX && y == state->pointerY) {
        return; // a pointer that stays put has not moved
    }
    state->pointerX = x;
    state->pointerY = y;
    Press &press = state->press;
    if (press.target == Press::Target::Drag) {
        // However far the pointer goes, the title bar stays on the screen to be grabbed again.
        Window &window = press.window->window;
        const Screen &screen = state->screen;
        window.LeftEdge = static_cast<WORD>(
            std::clamp(x - press.grabX, DragHold - window.Width, screen.Width - DragHold));
        window.TopEdge = static_cast<WORD>(
            std::clamp(y - press.grabY, 0, std::max(0, screen.Height - window.BorderTop)));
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
    ScreenState *state = Current();
    if (state == nullptr || state->active == nullptr) {
        return;
    }
    FreeReplied(*state);
    state->qualifier = key.shift ? IEQUALIFIER_LSHIFT : 0;
    HostWindow &host = *state->active;
    Gadget *gadget = host.keyGadget;
    if (gadget == nullptr) {
        if (key.key == KeyPress::Key::Character) {
            Post(*state, host, IDCMP_VANILLAKEY, static_cast<unsigned char>(key.character),
                 nullptr);
        }
        return;
    }
    Site site(*state, host, gadget);
    switch (GadgetClassOf(gadget)->Key(gadget, site, key)) {
    case KeyResult::Ignored:
    case KeyResult::Handled:
        break;
    case KeyResult::EndEdit:
        TakeKeyboard(*state, host);
        break;
    case KeyResult::NextField: {
        TakeKeyboard(*state, host);
        // The next gadget after this one that takes keys, wrapping round to the list's start.
        Gadget *next = nullptr;
        for (Gadget *other = gadget->NextGadget; other != nullptr && next == nullptr;
             other = other->NextGadget) {
            next = TakesKeys(other) ? other : nullptr;
        }
        for (Gadget *other = host.window.FirstGadget; other != gadget && next == nullptr;
             other = other->NextGadget) {
            next = TakesKeys(other) ? other : nullptr;
        }
        if (next != nullptr) {
            GiveKeyboard(*state, host, next);
        }
        break;
    }
    }
}

bool AskToClose() {
    ScreenState *state = Current();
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
    FreeReplied(*state);
    Post(*state, *target, IDCMP_CLOSEWINDOW, 0, nullptr);
    return true;
}

const PixelBuffer &ComposeScreen() {
    ScreenState *state = Current();
    if (state == nullptr) {
        HOST_PROGRAMMER_ERROR("ComposeScreen without a screen");
    }
    PixelBuffer &out = state->composed;
    out = state->background;
    for (auto it = state->windows.rbegin(); it != state->windows.rend(); ++it) {
        const HostWindow &host = **it;
        const int left = host.window.LeftEdge;
        const int top = host.window.TopEdge;
        const int fromX = std::max(0, -left);
        const int toX = std::min(host.pixels.width, out.width - left);
        for (int y = std::max(0, -top); y < std::min(host.pixels.height, out.height - top); y++) {
            if (fromX >= toX) {
                break;
            }
            const uint8_t *source = host.pixels.pens.data() + size_t(y) * host.pixels.width;
            std::copy(source + fromX, source + toX,
                      out.pens.data() + size_t(top + y) * out.width + left + fromX);
        }
    }
    return out;
}

std::vector<WindowView> WindowViews() {
    std::vector<WindowView> views;
    ScreenState *state = Current();
    if (state == nullptr) {
        return views;
    }
    for (auto &host : state->windows) {
        const Window &window = host->window;
        WindowView view;
        view.title = host->title;
        view.box = {window.LeftEdge, window.TopEdge, window.Width, window.Height};
        view.inner = {window.LeftEdge + window.BorderLeft, window.TopEdge + window.BorderTop,
                      window.GZZWidth, window.GZZHeight};
        if (window.Flags & WFLG_CLOSEGADGET) {
            const Rect box = CloseBox(window);
            view.closeGadget =
                Rect{window.LeftEdge + box.left, window.TopEdge + box.top, box.width, box.height};
        }
        const bool zeroZero = window.Flags & WFLG_GIMMEZEROZERO;
        const int originX = zeroZero ? view.inner.left : window.LeftEdge;
        const int originY = zeroZero ? view.inner.top : window.TopEdge;
        for (const Gadget *gadget = window.FirstGadget; gadget != nullptr;
             gadget = gadget->NextGadget) {
            if (GadgetClassOf(gadget) != nullptr) {
                view.gadgets.push_back({gadget,
                                        {originX + gadget->LeftEdge, originY + gadget->TopEdge,
                                         gadget->Width, gadget->Height},
                                        (gadget->Flags & GFLG_DISABLED) != 0});
            }
        }
        views.push_back(std::move(view));
    }
    return views;
}

void SetGadgetClass(const Gadget *gadget, GadgetClass *implementation) {
    if (implementation != nullptr) {
        GadgetClasses()[gadget] = implementation;
        return;
    }
    GadgetClasses().erase(gadget);
    // A gadget going away must not stay behind as the target of input.
    if (ScreenState *state = Current()) {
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

GadgetClass *GadgetClassOf(const Gadget *gadget) {
    auto &classes = GadgetClasses();
    const auto found = classes.find(gadget);
    return found != classes.end() ? found->second : nullptr;
}

void RefreshGadget(Window *window, Gadget *gadget) {
    HostWindow *host = Find(Current(), window);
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

struct Interface *IntuitionMainInterface() {
    static IntuitionIFace iface{
        .Data = {},
        .LockPubScreen = LockPubScreen,
        .UnlockPubScreen = UnlockPubScreen,
        .OpenWindowTagList = OpenWindowTagList,
        .CloseWindow = CloseWindow,
        .ModifyIDCMP = ModifyIDCMP,
        .AddGList = AddGList,
        .RefreshGList = RefreshGList,
    };
    return reinterpret_cast<struct Interface *>(&iface);
}

} // namespace host
