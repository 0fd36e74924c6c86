// The yardstick of the start-up, idle and memory figures: a bare SDL2 program that opens a
// window of the given size, shows one frame through the window surface as the editor does, and
// then quits at once ("quit") or sits idle in SDL's event wait until the window is closed or it
// is killed ("idle").
#include <SDL.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char **argv) {
    if (argc < 4) {
        SDL_Log("usage: bare_sdl quit|idle WIDTH HEIGHT");
        return 2;
    }
    bool idle = std::strcmp(argv[1], "idle") == 0;
    int width = std::atoi(argv[2]);
    int height = std::atoi(argv[3]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window *window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface *surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        SDL_Log("window: %s", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xaa, 0xaa, 0xaa));
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (idle && SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            break;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
