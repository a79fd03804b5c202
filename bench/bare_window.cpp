// The floor under the client's frame times and memory: an SDL2 window with a
// GLES 3 context, as the client opens it, that only clears and presents.
//   bench_bare_window [frames]   (default 600; run it as the client is run)
#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start the window system: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    int width = 540, height = 960;
    if (const char* size = std::getenv("VT_BARE_SCREEN")) std::sscanf(size, "%dx%d", &width, &height);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "cannot open a GLES 3 window: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    SDL_GL_SetSwapInterval(0);
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t = std::chrono::steady_clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.4f, 0.6f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
        if (i == 0)
            std::printf("first frame after %d ms\n",
                        static_cast<int>(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()));
    }
    std::sort(ms.begin(), ms.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frames %zu  median %.2f ms  p99 %.2f ms  max %.2f ms  peak RSS %.1f MB\n", ms.size(), ms[ms.size() / 2],
                ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back(), usage.ru_maxrss / 1024.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
