// Picks the presenter for the screen from AMIGA_HOST_DISPLAY and what the machine offers.
#include "host/presenters/presenter.h"

#include "host/core/environment.h"
#include "host/core/fail.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace host {

// name     create                    library
const PresenterDriver PresenterDrivers[] = {
#if HOST_WITH_SDL
    {"sdl", CreateSdlPresenter, "SDL2"},
#else
    {"sdl", nullptr, "SDL2"},
#endif
    {"headless", CreateHeadlessPresenter, nullptr},
    {nullptr, nullptr, nullptr},
};

bool DisplayPresent() {
    const char *x11 = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::unique_ptr<Presenter> CreatePresenter(int width, int height) {
    const int scale = ScaleSetting();
    const char *setting = Setting("AMIGA_HOST_DISPLAY");
    std::string_view wanted = setting != nullptr                  ? setting
                              : DisplayPresent() && HOST_WITH_SDL ? "sdl"
                                                                  : "headless";
    for (const PresenterDriver *driver = PresenterDrivers; driver->name != nullptr; ++driver) {
        if (wanted == driver->name) {
            if (driver->create == nullptr) {
                std::fprintf(stderr,
                             "AMIGA_HOST_DISPLAY=%s: this build has no such display (it was "
                             "made without %s); use headless\n",
                             driver->name, driver->library);
            } else if (auto presenter = driver->create(width, height, scale)) {
                return presenter;
            }
            EndProgram(PresenterExitStatus);
        }
    }
    RefuseSetting("AMIGA_HOST_DISPLAY", wanted, "no such display", "sdl or headless");
}

} // namespace host
