// Watches the X11 connection of the SDL presenter's window. Once the window is gone, SDL's
// later requests on it fail: those errors are expected and dropped, every other one goes on to
// the handler there was before. A broken connection ends the program at once.
#include "host/presenters/sdl/x11.h"

#include "host/core/fail.h"
#include "host/core/shared_object.h"
#include "host/presenters/presenter.h"
#include "host/presenters/sdl/calls.h"

#include <SDL_syswm.h>

#include <cstdio>

namespace host {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The functions the watch calls: SDL2's that tells which window system shows the window, and
// Xlib's, from the library SDL's X11 driver has loaded already.
struct {
    decltype(&SDL_GetWindowWMInfo) GetWindowWMInfo = nullptr;
    decltype(&XSetErrorHandler) SetErrorHandler = nullptr;
    decltype(&XSetIOErrorHandler) SetIOErrorHandler = nullptr;
} Calls;

bool LoadWindowInfo(std::string &why) {
    void *sdl = OpenSharedObject(HOST_SDL2_SONAME, why);
    return sdl != nullptr && TakeSharedFunction(sdl, HOST_SDL2_SONAME, "SDL_GetWindowWMInfo",
                                                Calls.GetWindowWMInfo, why);
}

bool LoadXlib(std::string &why) {
    void *xlib = OpenSharedObject(HOST_X11_SONAME, why);
    return xlib != nullptr &&
           TakeSharedFunction(xlib, HOST_X11_SONAME, "XSetErrorHandler", Calls.SetErrorHandler,
                              why) &&
           TakeSharedFunction(xlib, HOST_X11_SONAME, "XSetIOErrorHandler", Calls.SetIOErrorHandler,
                              why);
}

::Window Watched = 0;
bool Destroyed = false;
bool Lost = false;
XErrorHandler EarlierErrorHandler = nullptr;

int DropErrorsOfTheDestroyedWindow(Display *display, XErrorEvent *error) {
    if (Watched != 0 && error->resourceid == Watched &&
        (Destroyed || error->error_code == BadWindow || error->error_code == BadDrawable)) {
        Destroyed = true;
        return 0;
    }
    return EarlierErrorHandler != nullptr ? EarlierErrorHandler(display, error) : 0;
}

// Xlib ends the process itself when this returns: end it here, with the presenter's status.
int EndOnBrokenConnection(Display *) {
    Lost = true;
    std::fputs("sdl: the connection to the display broke; the program ends here\n", stderr);
    EndProgram(PresenterExitStatus);
}

} // namespace

bool WatchX11Window(SDL_Window *window, std::string &why) {
    if (!LoadWindowInfo(why)) {
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Calls.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    if (!LoadXlib(why)) {
        return false;
    }
    Watched = info.info.x11.window;
    EarlierErrorHandler = Calls.SetErrorHandler(DropErrorsOfTheDestroyedWindow);
    Calls.SetIOErrorHandler(EndOnBrokenConnection);
    Sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

void NoteX11Event(const SDL_Event &event) {
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent &x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == Watched) {
            Destroyed = true;
        }
    }
}

bool X11WindowDestroyed() {
    return Destroyed;
}

bool X11DisplayLost() {
    return Lost;
}

#else // SDL shows its windows by other means: there is nothing to watch.

bool WatchX11Window(SDL_Window *, std::string &) {
    return true;
}
void NoteX11Event(const SDL_Event &) {}
bool X11WindowDestroyed() {
    return false;
}
bool X11DisplayLost() {
    return false;
}

#endif

} // namespace host
