// The floor that bench/idle-cpu holds the game against: a window of the game's size that
// does the least a picture needs, for a given number of seconds.
//
//   pawlour_idle_floor texture SECONDS   draws one full-window texture and presents, at vsync
//   pawlour_idle_floor wait SECONDS      presents once, then only waits for events
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "texture") != 0 && std::strcmp(argv[1], "wait") != 0)) {
        std::fprintf(stderr, "usage: pawlour_idle_floor texture|wait SECONDS\n");
        return 2;
    }
    const bool waitOnly = std::strcmp(argv[1], "wait") == 0;
    const Uint32 ms = static_cast<Uint32>(std::atof(argv[2]) * 1000.0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    std::vector<Uint32> pixels(1280 * 720);
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) pixels[y * 1280 + x] = 0xff000000u | (x * 255 / 1280) << 16 | (y * 255 / 720) << 8 | 0x80;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1280, 720);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 1280 * 4);
    const Uint32 start = SDL_GetTicks();
    bool first = true;
    long long presents = 0;
    while (SDL_GetTicks() - start < ms) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        if (waitOnly && !first) {
            SDL_WaitEventTimeout(nullptr, 250);
            continue;
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        first = false;
        // Where the present does not wait for the screen (a virtual X server), keep to 60 a
        // second as a screen would.
        ++presents;
        const Uint32 due = start + static_cast<Uint32>(presents * 1000 / 60);
        const Uint32 now = SDL_GetTicks();
        if (due > now) SDL_Delay(due - now);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
