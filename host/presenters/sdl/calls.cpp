// Loads SDL2's functions for the presenter.
#include "host/presenters/sdl/calls.h"

#include "host/core/shared_object.h"

namespace host {

SdlCalls Sdl;

namespace {

bool TakeSdlCalls(std::string &why) {
    void *library = OpenSharedObject(HOST_SDL2_SONAME, why);
    if (library == nullptr) {
        return false;
    }
#define HOST_TAKE_SDL_CALL(name)                                                                   \
    if (!TakeSharedFunction(library, HOST_SDL2_SONAME, "SDL_" #name, Sdl.name, why)) {             \
        return false;                                                                              \
    }
    HOST_SDL_CALLS(HOST_TAKE_SDL_CALL)
#undef HOST_TAKE_SDL_CALL
    return true;
}

} // namespace

bool LoadSdl(std::string &why) {
    static std::string problem;
    static const bool loaded = TakeSdlCalls(problem);
    why = problem;
    return loaded;
}

} // namespace host
