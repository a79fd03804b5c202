#include "client/desktop_client.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include <chrono>

#include "client/openal_backend.h"
#include "core/main_manager.h"
#include "core/user_data.h"
#include "headless/headless_driver.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"

namespace vt::client {
namespace {

struct SdlSession {
    bool ok = false;
    SdlSession() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlSession() {
        if (ok) SDL_Quit();
    }
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

// Pixels from the bottom left, as the engine expects.
glm::vec2 ToEngine(int x, int y, int height) { return {static_cast<float>(x), static_cast<float>(height - y)}; }

}  // namespace

int RunDesktop(const ClientOptions& options) {
    SdlSession sdl;
    if (!sdl.ok) {
        Log::Error(std::string("cannot start the window system: ") + SDL_GetError() + " (try --headless)");
        return 2;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Window w;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    w.window = SDL_CreateWindow("Veggie Tycoon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.game.screenWidth, options.game.screenHeight, flags);
    if (w.window == nullptr) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return 2;
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (w.context == nullptr) {
        Log::Error(std::string("cannot create a GLES 3 context: ") + SDL_GetError());
        return 2;
    }
    SDL_GL_SetSwapInterval(1);

    GameApp game(options.game);
    if (auto* audio = game.App().GetSubsystem<AudioSystem>()) UseDeviceAudio(*audio);
    auto* input = game.App().GetSubsystem<InputSystem>();

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    double sinceAutosave = 0.0;
    bool minimised = false;
    bool running = true;
    while (running && !headless::QuitSignalled() && !game.App().QuitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(w.window, &width, &height);
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE) running = false;
                    if (e.key.keysym.sym == SDLK_F11) {
                        const bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        const auto p = ToEngine(e.button.x, e.button.y, height);
                        input->PointerDown(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    const auto p = ToEngine(e.motion.x, e.motion.y, height);
                    input->PointerMove(p.x, p.y);
                    break;
                }
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        const auto p = ToEngine(e.button.x, e.button.y, height);
                        input->PointerUp(p.x, p.y);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(e.window.data1, e.window.data2);
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        if (!minimised) game.App().Pause(true);
                        minimised = true;
                    }
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        if (minimised) game.App().Pause(false);
                        minimised = false;
                    }
                    break;
                default: break;
            }
        }
        const auto now = clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        game.Frame(dt);
        sinceAutosave += dt;
        if (sinceAutosave >= 30.0) {
            sinceAutosave = 0.0;
            UserData::Save();
        }
        if (minimised) {
            SDL_Delay(50);
            continue;
        }
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(w.window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.55f, 0.78f, 0.42f, 1.0f);  // meadow green until the renderer draws the world
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(w.window);
    }
    game.Quit();
    return 0;
}

}  // namespace vt::client
