// The headless presenter: no window at all. Input comes from the script AMIGA_HOST_INPUT names,
// time and with it Intuition's ticks from the virtual clock, and the script's snapshots and
// dumps show what would be seen.
#include "host/core/clock.h"
#include "host/core/environment.h"
#include "host/core/fail.h"
#include "host/intuition.h"
#include "host/presenters/presenter.h"
#include "host/presenters/script.h"

#include <cstdio>

namespace host {

namespace {

class HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(std::unique_ptr<Script> script) : script_(std::move(script)) {}

    // Ticks that fell due as the program's own Delays moved the clock come first.
    void AwaitInput() override {
        if (DeliverTicks().delivered) {
            return;
        }
        if (!script_->RunUntilInput()) {
            std::fputs("AMIGA_HOST_INPUT: the script is used up while the program waits for "
                       "input\n",
                       stderr);
            EndProgram(PresenterExitStatus);
        }
    }

private:
    std::unique_ptr<Script> script_;
};

} // namespace

std::unique_ptr<Presenter> CreateHeadlessPresenter(int, int, int) {
    const char *path = Setting("AMIGA_HOST_INPUT");
    if (path == nullptr) {
        // A build without SDL2 cannot show the screen on a display, there or not.
        if (!HOST_WITH_SDL) {
            std::fprintf(stderr,
                         "This build has no SDL2 to show the screen on %s: set AMIGA_HOST_INPUT "
                         "to a script of input to run headless.\n",
                         DisplayPresent() ? "the display" : "a display");
        } else {
            std::fputs("No display to show the screen on: set AMIGA_HOST_INPUT to a script of "
                       "input to run headless, or run under a display (DISPLAY or "
                       "WAYLAND_DISPLAY).\n",
                       stderr);
        }
        return nullptr;
    }
    SetVirtualClock(true);
    return std::make_unique<HeadlessPresenter>(Script::Load(path));
}

} // namespace host
