// The SDL2 presenter: one desktop window shows the whole screen scaled by a whole factor, and the
// real mouse and keyboard become the platform's input. It sleeps in SDL_WaitEvent while nothing
// happens, waking for Intuition's ticks only while the active window asks for them. A script named
// by AMIGA_HOST_INPUT plays beside the user once the first frame is shown.
#include "host/core/environment.h"
#include "host/core/fail.h"
#include "host/intuition.h"
#include "host/presenters/presenter.h"
#include "host/presenters/script.h"
#include "host/presenters/sdl/calls.h"
#include "host/presenters/sdl/x11.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace host {

namespace {

// The desktop's edges and panels need room too: a scale of its own choosing uses at most this
// share of it.
constexpr double DesktopShare = 0.9;

// The scale asked for, lowered to the largest whose window fits the desktop; without one, the
// largest that fits the desktop's share.
int ChooseScale(int wanted, int width, int height) {
    if (wanted != 0) {
        SDL_Rect desktop;
        if (Sdl.GetDisplayUsableBounds(0, &desktop) != 0) {
            return wanted;
        }
        const int fits = std::max(1, std::min(desktop.w / width, desktop.h / height));
        if (wanted > fits) {
            std::fprintf(stderr,
                         "AMIGA_HOST_SCALE=%d: a %dx%d window does not fit the %dx%d desktop; "
                         "using %d\n",
                         wanted, width * wanted, height * wanted, desktop.w, desktop.h, fits);
            return fits;
        }
        return wanted;
    }
    SDL_DisplayMode mode;
    if (Sdl.GetDesktopDisplayMode(0, &mode) != 0) {
        return 1;
    }
    const int byWidth = static_cast<int>(mode.w * DesktopShare) / width;
    const int byHeight = static_cast<int>(mode.h * DesktopShare) / height;
    return std::max(1, std::min(byWidth, byHeight));
}

const struct {
    SDL_Keycode code;
    KeyPress::Key key;
} SpecialKeys[] = {
    {SDLK_RETURN, KeyPress::Key::Return},
    {SDLK_KP_ENTER, KeyPress::Key::Return},
    {SDLK_TAB, KeyPress::Key::Tab},
    {SDLK_ESCAPE, KeyPress::Key::Escape},
    {SDLK_BACKSPACE, KeyPress::Key::Backspace},
    {SDLK_DELETE, KeyPress::Key::Delete},
    {SDLK_LEFT, KeyPress::Key::Left},
    {SDLK_RIGHT, KeyPress::Key::Right},
    {SDLK_UP, KeyPress::Key::Up},
    {SDLK_DOWN, KeyPress::Key::Down},
    {SDLK_HOME, KeyPress::Key::Home},
    {SDLK_END, KeyPress::Key::End},
};

class SdlPresenter final : public Presenter {
public:
    ~SdlPresenter() override {
        if (!loaded_ || X11DisplayLost() || X11WindowDestroyed()) {
            // Without SDL2 there is nothing to close. Every call would go to a broken connection
            // or, closing the display, send requests on the window that is gone, whose errors
            // then reach Xlib's own handler again.
            return;
        }
        if (window_ != nullptr) {
            Sdl.DestroyWindow(window_);
        }
        Sdl.QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(int width, int height, int wantedScale) {
        width_ = width;
        height_ = height;
        std::string why;
        if (!LoadSdl(why)) {
            std::fprintf(stderr, "cannot open the display: SDL2 cannot be loaded: %s\n",
                         why.c_str());
            return false;
        }
        loaded_ = true;
        // SIGINT and SIGTERM end the program as they end any other, not as a close request
        // that a requester could take for its own.
        Sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (Sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "cannot open the display: %s\n", Sdl.GetError());
            return false;
        }
        // Without a display SDL falls back on a driver that shows nothing; only a caller who
        // names it gets it.
        const char *driver = Sdl.GetCurrentVideoDriver();
        const char *named = std::getenv("SDL_VIDEODRIVER");
        if ((named == nullptr || *named == '\0') && driver != nullptr &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            std::fprintf(stderr, "cannot open the display: no desktop to show a window on\n");
            return false;
        }
        scale_ = ChooseScale(wantedScale, width, height);
        window_ = Sdl.CreateWindow("Brindmark Setup", SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width * scale_, height * scale_, 0);
        // The screen is drawn by the host's own pixel code: a plain window surface shows it,
        // without the GPU renderer (and its compiler) SDL would otherwise put behind it.
        Sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (window_ == nullptr || Sdl.GetWindowSurface(window_) == nullptr) {
            std::fprintf(stderr, "cannot open the display: %s\n", Sdl.GetError());
            return false;
        }
        if (!WatchX11Window(window_, why)) {
            std::fprintf(stderr, "cannot open the display: %s\n", why.c_str());
            return false;
        }
        if (const char *path = Setting("AMIGA_HOST_INPUT")) {
            script_ = Script::Load(path);
        }
        Sdl.StartTextInput();
        return true;
    }

    // Sleeps until the user does something, or, while the active window asks for ticks, until
    // the next tick is due; with no such window it never wakes on its own.
    void AwaitInput() override {
        Show();
        const TickOutcome ticks = DeliverTicks();
        if (ticks.delivered) {
            return;
        }
        SDL_Event event;
        if (Sdl.PollEvent(&event)) {
            Handle(event);
        } else if (script_ && !script_->Finished()) {
            script_->RunUntilInput();
            return;
        } else if (ticks.untilNextMicros) {
            const auto wait = static_cast<int>((*ticks.untilNextMicros + 999) / 1000);
            if (Sdl.WaitEventTimeout(&event, wait)) {
                Handle(event);
            }
        } else if (Sdl.WaitEvent(&event)) {
            Handle(event);
        }
        while (Sdl.PollEvent(&event)) {
            Handle(event);
        }
        if (X11WindowDestroyed()) {
            // Another client took the window away: there is no screen left to go on with.
            std::fputs(
                "sdl: the desktop window was destroyed from outside; the program ends here\n",
                stderr);
            EndProgram(PresenterExitStatus);
        }
    }

private:
    // Shows the screen when it changed, writing into the window's surface the band of rows
    // that changed, or sends the surface again when the desktop lost the window's pixels: most
    // input, a pointer move over nothing above all, changes nothing on the screen.
    void Show() {
        const PixelBuffer &screen = ComposeScreen();
        RowBand band = TakeChangedRows();
        SDL_Surface *shown = Sdl.GetWindowSurface(window_);
        if (shown == nullptr) {
            return;
        }
        if (shown != paletteFor_) {
            MakePalette(shown);
            band = {0, screen.height};
        }
        if (band.first < band.last && !WriteRows(shown, screen, band.first, band.last)) {
            paletteFor_ = nullptr; // the band is taken: write the whole screen next time
            return;
        }
        if (exposed_) {
            Sdl.UpdateWindowSurface(window_);
        } else if (band.first < band.last) {
            const SDL_Rect rect = {0, band.first * scale_, screen.width * scale_,
                                   (band.last - band.first) * scale_};
            Sdl.UpdateWindowSurfaceRects(window_, &rect, 1);
        }
        exposed_ = false;
    }

    // Writes the screen's rows from first to before last into the surface, at scale.
    bool WriteRows(SDL_Surface *shown, const PixelBuffer &screen, int first, int last) {
        if (SDL_MUSTLOCK(shown) && Sdl.LockSurface(shown) != 0) {
            return false;
        }
        for (int y = first; y < last; y++) {
            const uint8_t *pens = &screen.pens[size_t(y) * screen.width];
            uint32_t *out = scaledRow_.data();
            if (scale_ == 1) {
                for (int x = 0; x < screen.width; x++) {
                    out[x] = palette_[pens[x]];
                }
            } else {
                for (int x = 0; x < screen.width; x++) {
                    out = std::fill_n(out, scale_, palette_[pens[x]]);
                }
            }
            for (int copy = 0; copy < scale_; copy++) {
                auto *row = static_cast<uint8_t *>(shown->pixels) +
                            size_t(y * scale_ + copy) * shown->pitch;
                if (directPalette_) {
                    std::memcpy(row, scaledRow_.data(), scaledRow_.size() * sizeof(uint32_t));
                } else {
                    Sdl.ConvertPixels(static_cast<int>(scaledRow_.size()), 1,
                                      SDL_PIXELFORMAT_ARGB8888, scaledRow_.data(),
                                      static_cast<int>(scaledRow_.size() * sizeof(uint32_t)),
                                      shown->format->format, row, shown->pitch);
                }
            }
        }
        if (SDL_MUSTLOCK(shown)) {
            Sdl.UnlockSurface(shown);
        }
        return true;
    }

    // The pens' colours as the window's surface holds them, when its pixels are 32 bits wide;
    // else as ARGB, converted row by row. A new surface is written and shown in full.
    void MakePalette(SDL_Surface *shown) {
        paletteFor_ = shown;
        directPalette_ = shown->format->BytesPerPixel == 4;
        for (int pen = 0; pen < 256; pen++) {
            const Rgb &c = PenColour(static_cast<uint8_t>(pen));
            palette_[pen] = directPalette_
                                ? Sdl.MapRGB(shown->format, c.r, c.g, c.b)
                                : 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        }
        scaledRow_.assign(size_t(width_) * scale_, 0);
        exposed_ = true;
    }

    static bool Shifted() { return (Sdl.GetModState() & KMOD_SHIFT) != 0; }

    void Handle(const SDL_Event &event) {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const int x = event.button.x / scale_;
                const int y = event.button.y / scale_;
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    PointerPress(x, y, Shifted());
                } else {
                    PointerRelease(x, y, Shifted());
                }
            }
            break;
        case SDL_MOUSEMOTION:
            PointerMove(event.motion.x / scale_, event.motion.y / scale_);
            break;
        case SDL_MOUSEWHEEL: {
            // SDL counts a turn away from the user as positive; the host counts the other way.
            const int away =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            int x = 0;
            int y = 0;
            Sdl.GetMouseState(&x, &y);
            PointerWheel(x / scale_, y / scale_, -away);
            break;
        }
        case SDL_TEXTINPUT:
            if (swallowText_) {
                swallowText_ = false;
                break;
            }
            Type(event.text.text);
            break;
        case SDL_KEYDOWN:
            Key(event.key.keysym);
            break;
        case SDL_KEYUP:
            swallowText_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_RESTORED) {
                exposed_ = true;
            }
            break;
        case SDL_SYSWMEVENT:
            NoteX11Event(event);
            break;
        case SDL_QUIT:
            // Closing the desktop window is closing the program's window: its close gadget
            // is pressed for it. A program with no window that listens simply ends.
            if (!AskToClose()) {
                EndProgram(0);
            }
            break;
        default:
            break;
        }
    }

    void Key(const SDL_Keysym &keysym) {
        const bool shift = (keysym.mod & KMOD_SHIFT) != 0;
        if (keysym.sym == SDLK_x && (keysym.mod & (KMOD_RALT | KMOD_RGUI))) {
            // Right Amiga + X; the character the combination may also type is not for the field.
            swallowText_ = true;
            KeyDown({KeyPress::Key::ClearField, 0, shift});
            return;
        }
        for (const auto &special : SpecialKeys) {
            if (keysym.sym == special.code) {
                KeyDown({special.key, 0, shift});
            }
        }
    }

    // SDL gives UTF-8; the platform's characters are Latin-1.
    static void Type(const char *text) {
        for (const auto *p = reinterpret_cast<const unsigned char *>(text); *p != 0;) {
            uint32_t code = *p++;
            if (code >= 0xC0) {
                const int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : 1;
                code &= 0x3F >> more;
                for (int k = 0; k < more && (*p & 0xC0) == 0x80; k++) {
                    code = (code << 6) | (*p++ & 0x3F);
                }
            }
            KeyDown(
                {KeyPress::Key::Character, static_cast<char>(code <= 0xFF ? code : '?'), false});
        }
    }

    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    bool loaded_ = false; // SDL2's functions are there
    bool swallowText_ = false;
    SDL_Window *window_ = nullptr;
    const SDL_Surface *paletteFor_ = nullptr;
    bool directPalette_ = false;
    uint32_t palette_[256] = {};
    std::vector<uint32_t> scaledRow_; // one row of the screen at scale
    bool exposed_ = true;
    std::unique_ptr<Script> script_;
};

} // namespace

std::unique_ptr<Presenter> CreateSdlPresenter(int width, int height, int scale) {
    auto presenter = std::make_unique<SdlPresenter>();
    if (!presenter->Open(width, height, scale)) {
        return nullptr;
    }
    return presenter;
}

} // namespace host
