// The host's default public screen: made on first use from AMIGA_HOST_SCREEN with its presenter,
// its window list, and the screen composed from the windows for the presenter and the dump.
#include "host/intuition.h"
#include "host/intuition/state.h"

#include "host/core/environment.h"
#include "host/core/fail.h"
#include "host/exec.h"

#include <proto/exec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace host::intuition {

namespace {

constexpr int DefaultScreenWidth = 640;
constexpr int DefaultScreenHeight = 480;
// The sides AMIGA_HOST_SCREEN takes: room for the screen's bar and a window's frame, and at most
// a buffer of 16 MB a layer.
constexpr long SmallestScreenSide = 64;
constexpr long LargestScreenSide = 4096;
constexpr const char *ScreenTitle = "Host Screen";
constexpr int ScreenBarHeight = FontHeight + 2;

struct ScreenSlot {
    bool made = false; // the environment was read; screen stays null for AMIGA_HOST_SCREEN=none
    std::unique_ptr<ScreenState> screen;
};

// Never destroyed, so the report at exit still sees the locks and windows left.
ScreenSlot &Slot() {
    static ScreenSlot &slot = *new ScreenSlot;
    return slot;
}

void DrawScreenBar(ScreenState &state) {
    const Canvas &canvas = state.layer.canvas;
    FillRect(canvas, 0, 0, state.background.width - 1, ScreenBarHeight - 2, ShinePen);
    FillRect(canvas, 0, ScreenBarHeight - 1, state.background.width - 1, ScreenBarHeight - 1,
             ShadowPen);
    DrawText(canvas, 4, 1, ScreenTitle, TextPen);
}

// AMIGA_HOST_SCREEN as WIDTHxHEIGHT, or the default size when it is not set; a value it cannot
// take ends the program.
void ReadScreenSize(const char *setting, int &width, int &height) {
    const std::string takes = "WIDTHxHEIGHT with each side from " +
                              std::to_string(SmallestScreenSide) + " to " +
                              std::to_string(LargestScreenSide) + ", or none";
    const SettingItem sides = SplitItem(setting, 'x');
    const std::optional<long> across = WholeNumber(sides.name);
    const std::optional<long> down = WholeNumber(sides.value);
    if (!sides.hasValue || !across || !down) {
        RefuseSetting("AMIGA_HOST_SCREEN", setting, "not WIDTHxHEIGHT", takes);
    }
    for (long side : {*across, *down}) {
        if (side < SmallestScreenSide || side > LargestScreenSide) {
            RefuseSetting("AMIGA_HOST_SCREEN", setting, "a side out of range", takes);
        }
    }
    width = static_cast<int>(*across);
    height = static_cast<int>(*down);
}

void IdleUntilInput() {
    if (ScreenState *state = TheScreen()) {
        state->presenter->AwaitInput();
    }
}

// At exit the messages and ports go back while exec is still there, and the presenter gives up
// its display; the screen itself stays for the report of what the program held.
void CloseAtExit() {
    FreeMessagesAtExit();
    if (ScreenState *state = TheScreen()) {
        SetIdleHook(nullptr);
        state->presenter.reset();
    }
}

std::unique_ptr<ScreenState> MakeScreen() {
    int width = DefaultScreenWidth;
    int height = DefaultScreenHeight;
    if (const char *setting = Setting("AMIGA_HOST_SCREEN")) {
        if (std::string_view(setting) == "none") {
            std::fputs("intuition: there is no default public screen, as AMIGA_HOST_SCREEN=none "
                       "says: LockPubScreen and OpenWindowTagList give NULL\n",
                       stderr);
            return nullptr;
        }
        ReadScreenSize(setting, width, height);
    }
    auto state = std::make_unique<ScreenState>();
    state->background = {width, height,
                         std::vector<uint8_t>(size_t(width) * height, BackgroundPen)};
    state->layer.canvas = {&state->background, 0, 0, {0, 0, width, height}};
    Screen &screen = state->screen;
    screen.Width = static_cast<WORD>(width);
    screen.Height = static_cast<WORD>(height);
    screen.Title = const_cast<STRPTR>(ScreenTitle);
    screen.BarHeight = ScreenBarHeight;
    screen.RastPort.Layer = &state->layer;
    screen.RastPort.FgPen = TextPen;
    DrawScreenBar(*state);
    MakeReplyPort(*state);
    return state;
}

} // namespace

ScreenState *TheScreen() {
    return Slot().screen.get();
}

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

HostWindow &HostWindowOf(const Window *window, const char *call) {
    HostWindow *host = Find(TheScreen(), window);
    if (host == nullptr) {
        ProgrammerError(__FILE__, __LINE__,
                        (std::string(call) + " of a window that is not open").c_str());
    }
    return *host;
}

void RelinkWindows(ScreenState &state) {
    Window *next = nullptr;
    for (auto it = state.windows.rbegin(); it != state.windows.rend(); ++it) {
        (*it)->window.NextWindow = next;
        next = &(*it)->window;
    }
    state.screen.FirstWindow = next;
}

} // namespace host::intuition

namespace host {

using namespace intuition;

Screen *DefaultScreen() {
    ScreenSlot &slot = Slot();
    if (!slot.made) {
        slot.made = true;
        slot.screen = MakeScreen();
        if (ScreenState *state = slot.screen.get()) {
            static const bool registered = std::atexit(CloseAtExit) == 0;
            (void)registered;
            state->presenter = CreatePresenter(state->screen.Width, state->screen.Height);
            SetIdleHook(IdleUntilInput);
        }
    }
    return slot.screen ? &slot.screen->screen : nullptr;
}

std::vector<std::string> OpenWindowTitles() {
    std::vector<std::string> titles;
    if (const ScreenState *state = TheScreen()) {
        for (const auto &host : state->windows) {
            titles.push_back(host->title);
        }
    }
    return titles;
}

int PubScreenLockCount() {
    const ScreenState *state = TheScreen();
    return state != nullptr ? state->locks : 0;
}

void DiscardScreen() {
    ScreenSlot &slot = Slot();
    if (ScreenState *state = slot.screen.get()) {
        if (!state->windows.empty() || state->locks != 0) {
            HOST_PROGRAMMER_ERROR("DiscardScreen while windows are open or locks are held");
        }
        SetIdleHook(nullptr);
        DeleteReplyPort(*state);
    }
    slot.screen.reset();
    slot.made = false;
}

// Each row is composed apart and compared with what the screen held, so that the rows that
// changed are known without a second copy of the screen.
const PixelBuffer &ComposeScreen() {
    ScreenState *state = TheScreen();
    if (state == nullptr) {
        HOST_PROGRAMMER_ERROR("ComposeScreen without a screen");
    }
    PixelBuffer &out = state->composed;
    const PixelBuffer &background = state->background;
    if (out.pens.size() != background.pens.size()) {
        out = background;
        state->changedFirst = 0;
        state->changedLast = out.height;
    }
    std::vector<uint8_t> &row = state->composingRow;
    row.resize(size_t(out.width));
    for (int y = 0; y < out.height; y++) {
        const size_t start = size_t(y) * out.width;
        std::copy(&background.pens[start], &background.pens[start] + out.width, row.begin());
        for (auto it = state->windows.rbegin(); it != state->windows.rend(); ++it) {
            const HostWindow &host = **it;
            const int left = host.window.LeftEdge;
            const int line = y - host.window.TopEdge;
            const int fromX = std::max(0, -left);
            const int toX = std::min(host.pixels.width, out.width - left);
            if (line < 0 || line >= host.pixels.height || fromX >= toX) {
                continue;
            }
            const uint8_t *source = host.pixels.pens.data() + size_t(line) * host.pixels.width;
            std::copy(source + fromX, source + toX, row.begin() + left + fromX);
        }
        if (!std::equal(row.begin(), row.end(), &out.pens[start])) {
            std::copy(row.begin(), row.end(), &out.pens[start]);
            if (state->changedFirst == state->changedLast) {
                state->changedFirst = y;
            }
            state->changedFirst = std::min(state->changedFirst, y);
            state->changedLast = std::max(state->changedLast, y + 1);
        }
    }
    return out;
}

RowBand TakeChangedRows() {
    ScreenState *state = TheScreen();
    if (state == nullptr) {
        return {};
    }
    const RowBand band = {state->changedFirst, state->changedLast};
    state->changedFirst = state->changedLast = 0;
    return band;
}

std::vector<WindowView> WindowViews() {
    std::vector<WindowView> views;
    ScreenState *state = TheScreen();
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

} // namespace host
