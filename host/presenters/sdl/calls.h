// The functions of SDL2 the presenter calls, taken from the shared library when the presenter
// starts: a run that shows no desktop window loads none of SDL2 and of what SDL2 brings along.
// Each is typed by its declaration in SDL2's own header, and called as Sdl.Name for SDL_Name.
// SDL_GetWindowWMInfo, declared with Xlib's types, is x11.cpp's.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

// clang-format off
#define HOST_SDL_CALLS(X)        \
    X(ConvertPixels)             \
    X(CreateWindow)              \
    X(DestroyWindow)             \
    X(EventState)                \
    X(GetCurrentVideoDriver)     \
    X(GetDesktopDisplayMode)     \
    X(GetDisplayUsableBounds)    \
    X(GetError)                  \
    X(GetModState)               \
    X(GetMouseState)             \
    X(GetWindowSurface)          \
    X(InitSubSystem)             \
    X(LockSurface)               \
    X(MapRGB)                    \
    X(PollEvent)                 \
    X(QuitSubSystem)             \
    X(SetHint)                   \
    X(StartTextInput)            \
    X(UnlockSurface)             \
    X(UpdateWindowSurface)       \
    X(UpdateWindowSurfaceRects)  \
    X(WaitEvent)                 \
    X(WaitEventTimeout)
// clang-format on

struct SdlCalls {
#define HOST_SDL_CALL_SLOT(name) decltype(&SDL_##name) name = nullptr;
    HOST_SDL_CALLS(HOST_SDL_CALL_SLOT)
#undef HOST_SDL_CALL_SLOT
};

// SDL2's functions, once LoadSdl has answered true.
extern SdlCalls Sdl;

// Opens SDL2 by its soname and takes every function of the table; false, with the reason in
// why, when the library or one of them is missing. Loads once; a later call answers as the first.
bool LoadSdl(std::string &why);

} // namespace host
