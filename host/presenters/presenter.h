// The presenters: what shows the composed screen and brings input to intuition. One folder each,
// each a {name, create} driver; intuition makes one with the screen and reaches it from exec's
// idle hook.
#pragma once

#include <memory>

namespace host {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Called while the program waits with nothing pending: shows the screen, then blocks until
    // input arrives and delivers it. May end the process (a used-up script, a closed display).
    virtual void AwaitInput() = 0;
};

struct PresenterDriver {
    const char *name;
    // Null when the driver cannot run here; the driver says why on standard error. The function
    // itself is null in a build without the library the driver needs. The scale is
    // AMIGA_HOST_SCALE's (0 when unset), for a presenter that scales the screen.
    std::unique_ptr<Presenter> (*create)(int width, int height, int scale);
    const char *library; // what it needs beyond the host, or nullptr
};

// Ended by a row whose name is nullptr.
extern const PresenterDriver PresenterDrivers[];

std::unique_ptr<Presenter> CreateHeadlessPresenter(int width, int height, int scale);
std::unique_ptr<Presenter> CreateSdlPresenter(int width, int height, int scale);

// The presenter AMIGA_HOST_DISPLAY names (sdl or headless), by default SDL when a display is
// there and SDL was built; when it cannot run, the process ends with status 3, and a name of no
// presenter is a setting refused.
std::unique_ptr<Presenter> CreatePresenter(int width, int height);

// Whether a desktop is named for the SDL presenter to show the screen on (DISPLAY or
// WAYLAND_DISPLAY set).
bool DisplayPresent();

// The process's end for a run that cannot go on (no script, a bad or used-up script).
constexpr int PresenterExitStatus = 3;

} // namespace host
