// The X11 connection under the SDL presenter's desktop window. Xlib's own answer to a window
// destroyed by another client, or to a display that went away, is an error report and exit(1)
// from inside whatever call noticed it; this turns the one into a state the presenter looks at
// and the other into an end of the program with one line. Kept apart from the presenter because
// Xlib's names (Window, Screen, ...) clash with the platform's.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

// Takes over Xlib's error handlers for the desktop window; does nothing when SDL does not show
// the window through X11. False, with the reason in why, when Xlib's functions cannot be had.
bool WatchX11Window(SDL_Window *window, std::string &why);

// Takes note of an event SDL delivered: the window's DestroyNotify comes as an SDL_SYSWMEVENT.
void NoteX11Event(const SDL_Event &event);

// Whether the desktop window was destroyed from outside, by its DestroyNotify or because a
// request of SDL's on it failed as on a window that is gone.
bool X11WindowDestroyed();

// Whether the connection to the X server broke: then nothing may reach the display again.
bool X11DisplayLost();

} // namespace host
