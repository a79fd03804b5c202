#include "client/desktop_client.h"

#include <SDL.h>
#include <GLES3/gl3.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "client/model_gallery.h"
#include "client/openal_backend.h"
#include "client/png_writer.h"
#include "client/pointer_router.h"
#include "client/redraw_gate.h"
#include "client/sdl_window.h"
#include "client/ui_renderer.h"
#include "client/world_pass.h"
#include "core/game_manager.h"
#include "core/title_manager.h"
#include "headless/headless_driver.h"
#include "scene/tutorial_glow.h"
#include "headless/protocol_ops.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"

namespace vt::client {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct SdlSession {
    bool ok = false;
    SdlSession() { ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlSession() {
        if (ok) SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};


// Frame times of a --bench-render run. The first frames build every model,
// glyph and shader variant the view needs (the software rasteriser compiles
// each variant on first use), so they are reported on their own and the
// median and 99th percentile describe the steady frames after them.
class FrameStats {
public:
    static constexpr std::size_t kWarmUpFrames = 30;
    static constexpr double kSlowFrameMs = 25.0;
    void Add(double ms) {
        if (warmUp_.size() < kWarmUpFrames) warmUp_.push_back(ms);
        else samples_.push_back(ms);
    }
    // Where the time goes: game update, 3D pass, UI pass, swap and finish.
    // VT_FRAME_TRACE=1 prints every frame's, with what the world drew, to
    // find which frame is slow and why.
    void AddPhases(double game, double world, double ui, double swap, const WorldRenderer& drawn, const UiRenderer& drawnUi) {
        if (trace_) {
            std::printf("frame %zu: %.2f ms (game %.2f, 3D %.2f, UI %.2f, swap %.2f) %d draws %d instances %ld triangles %d UI quads\n",
                        warmUp_.size() + samples_.size() - 1, game + world + ui + swap, game, world, ui, swap,
                        drawn.LastDrawCalls(), drawn.LastInstances(), drawn.LastTriangles(), drawnUi.LastQuads());
            // Line by line, so the log lines between frames stay in their place.
            std::fflush(stdout);
        }
        if (samples_.empty()) return;
        phases_[0] += game;
        phases_[1] += world;
        phases_[2] += ui;
        phases_[3] += swap;
    }
    void Print() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double warmTotal = std::accumulate(warmUp_.begin(), warmUp_.end(), 0.0);
        const double warmWorst = warmUp_.empty() ? 0.0 : *std::max_element(warmUp_.begin(), warmUp_.end());
        std::printf("warm-up: %zu frames in %.1f ms, slowest %.2f ms\n", warmUp_.size(), warmTotal, warmWorst);
        // The frames a player would notice, by their number from the first.
        std::string slow;
        for (std::size_t i = 0; i < warmUp_.size(); ++i)
            if (warmUp_[i] > kSlowFrameMs) slow += " #" + std::to_string(i) + " " + std::to_string(static_cast<int>(warmUp_[i])) + " ms";
        if (!slow.empty()) std::printf("warm-up frames over %.0f ms:%s\n", kSlowFrameMs, slow.c_str());
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        auto at = [&](double q) { return samples_[std::min(samples_.size() - 1, static_cast<std::size_t>(q * samples_.size()))]; };
        std::printf("frames %zu  median %.2f ms  p99 %.2f ms  max %.2f ms  peak RSS %.1f MB\n", samples_.size(), at(0.5),
                    at(0.99), samples_.back(), usage.ru_maxrss / 1024.0);
        const double n = static_cast<double>(samples_.size());
        std::printf("mean per frame: game %.2f ms  3D %.2f ms  UI %.2f ms  swap %.2f ms\n", phases_[0] / n, phases_[1] / n,
                    phases_[2] / n, phases_[3] / n);
        std::fflush(stdout);
    }

private:
    std::vector<double> warmUp_, samples_;
    double phases_[4] = {0, 0, 0, 0};
    const bool trace_ = [] {
        const char* v = std::getenv("VT_FRAME_TRACE");
        return v != nullptr && *v != '\0' && *v != '0';
    }();
};

std::vector<std::uint8_t> ReadBackBuffer(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up; PNG rows top down. The window is opaque.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::copy_n(&pixels[(height - 1 - y) * row], row, &flipped[y * row]);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

// Vsync holds most displays at 60; this holds the others (Xvfb), and the
// frames that are not drawn.
void PaceFrame(Clock::time_point frameStart) {
    const double spent = MsSince(frameStart);
    if (spent < 1000.0 / 60.0 - 0.5) SDL_Delay(static_cast<Uint32>(1000.0 / 60.0 - spent));
}

// Every program is linked once the renderers are made; Mesa's GLSL compiler
// holds its built-in function library (several MB) until it is told it is
// no longer needed, and the heap it hands back is reused by the shader
// variants, models and atlases that loading makes next rather than stacked on.
void ReleaseShaderCompiler() {
    glReleaseShaderCompiler();
#if defined(__GLIBC__)
    malloc_trim(0);  // glibc only: the browser's heap has no such call
#endif
}

void ApplyView(const std::string& view) {
    if (view == "title") return;
    if (auto* title = CurrentScene().FindObjectOfType<TitleManager>()) title->HideTitle();
    if (view == "gallery") BuildModelGallery(CurrentScene());
    if (view == "store")
        if (auto* gm = GameManager::Instance()) gm->OnButtonStoreClick();
}

}  // namespace

void RunScript(GameApp& game, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("cannot open script " + path);
        return;
    }
    headless::ProtocolOps ops(game);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        nlohmann::json answer;
        try {
            answer = ops.Dispatch(nlohmann::json::parse(line));
        } catch (const std::exception& e) {
            answer = {{"ok", false}, {"error", e.what()}};
        }
        if (!answer.value("ok", false)) Log::Warn("script line refused: " + line + " -> " + answer.dump());
    }
}

namespace {

// The game as the first frame shows it: loaded from its save, every object
// awake after the first step, the view and the script applied.
std::unique_ptr<GameApp> LoadGame(const GameOptions& options, const std::string& view, const std::string& script) {
    auto game = std::make_unique<GameApp>(options);
    // Before the first step, so the music its components start plays on the device.
    if (auto* audio = game->App().GetSubsystem<AudioSystem>()) UseDeviceAudio(*audio);
    game->Frame(0.0f);
    ApplyView(view);
    if (!script.empty()) RunScript(*game, script);
    return game;
}

// Loads the game on a worker thread: the save, the scene, the first step, the
// view and the script, while the window opens and the renderers compile their
// shaders and build their models. The two sides share nothing until Take()
// joins, and from then on the game runs on the main thread alone.
class GameLoader {
public:
    explicit GameLoader(const ClientOptions& options) : thread_([this, &options] { Run(options); }) {}
    ~GameLoader() {
        if (thread_.joinable()) thread_.join();
    }
    GameLoader(const GameLoader&) = delete;
    GameLoader& operator=(const GameLoader&) = delete;

    std::unique_ptr<GameApp> Take() {
        if (thread_.joinable()) thread_.join();
        if (error_) std::rethrow_exception(error_);
        return std::move(game_);
    }

private:
    void Run(const ClientOptions& options) {
        try {
            game_ = LoadGame(options.game, options.view, options.script);
        } catch (...) {
            error_ = std::current_exception();
        }
    }

    std::unique_ptr<GameApp> game_;
    std::exception_ptr error_;
    std::thread thread_;  // last: it starts once the members above exist
};

}  // namespace

int RunDesktop(const ClientOptions& options) {
    std::string startup;
    auto lastMark = options.started;
    auto StartupMark = [&](const char* phase) {
        const auto now = Clock::now();
        startup += std::string(startup.empty() ? "" : ", ") + phase + " " +
                   std::to_string(static_cast<int>(std::chrono::duration<double, std::milli>(now - lastMark).count())) + " ms";
        lastMark = now;
    };
    // A window of the size asked for has a drawable of that size on the
    // desktops we run on, so the game can be built for it before the window
    // is open; a full-screen window learns its size only once it is open.
    SdlSession sdl;
    if (!sdl.ok) {
        Log::Error(std::string("cannot start the window system: ") + SDL_GetError() + " (try --headless)");
        return 2;
    }
    StartupMark("video");
    std::optional<GameLoader> loader;
    if (!options.fullscreen) loader.emplace(options);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    const bool offscreenRun = !options.screenshot.empty() || options.benchRender > 0;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    std::unique_ptr<SDL_Window, WindowDeleter> window(SDL_CreateWindow(
        "Veggie Tycoon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.game.screenWidth, options.game.screenHeight, flags));
    if (!window) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return 2;
    }
    std::unique_ptr<void, ContextDeleter> context(SDL_GL_CreateContext(window.get()));
    if (!context) {
        Log::Error(std::string("cannot create a GLES 3 context: ") + SDL_GetError());
        return 2;
    }
    // Benchmarks measure the work, not the wait for the display.
    SDL_GL_SetSwapInterval(options.benchRender > 0 ? 0 : 1);
    StartupMark("window");

    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window.get(), &width, &height);
    WorldPass world(options.worldPixelBudget);
    UiRenderer ui;
    if (!world.Ready() || !ui.Ready()) return 2;
    StartupMark("shaders");
    if (!ui.Font().Loaded()) Log::Warn("texts are not drawn: no font");
    std::unique_ptr<GameApp> loaded;
    if (loader) {
        loaded = loader->Take();
        if (width != options.game.screenWidth || height != options.game.screenHeight) {
            Log::Info("the window draws " + std::to_string(width) + "x" + std::to_string(height) + ", not the size asked for");
            Screen::SetSize(width, height);
        }
    } else {
        GameOptions gameOptions = options.game;
        gameOptions.screenWidth = width;
        gameOptions.screenHeight = height;
        loaded = LoadGame(gameOptions, options.view, options.script);
    }
    GameApp& game = *loaded;
    StartupMark("game");
    // Only tutorials glow: a session with none ahead never links the glow.
    // Linked before the compiler is let go, as every other program.
    if (TutorialGlowAhead()) world.LinkGlow();
    ReleaseShaderCompiler();
    // Every model and shader variant (the glow's included) is built before
    // the first frame is shown, and that frame, drawn while loading, draws the
    // sprites and glyphs the view needs, so the frames after it cost no more
    // than the rest.
    world.WarmUp({width, height});
    PointerRouter pointer(*game.App().GetSubsystem<InputSystem>(), window.get());
    StartupMark("renderers");
    world.Draw(game.App().GetScene(), 0.0f, 0.0f, {width, height});
    StartupMark("world");
    ui.Draw(game.App().GetScene(), width, height);
    ui.WarmUp();
    glFinish();
    StartupMark("ui");
    // That frame is the view as the game starts, so it is shown. A window's
    // first present also sets up the way its pictures reach the display (on
    // X11 a shared-memory image the server attaches and pages in: about 7 ms
    // at 1080 x 2340 on the software rasteriser), which would otherwise fall
    // on the first frame of the loop.
    SDL_GL_SwapWindow(window.get());
    glFinish();
    StartupMark("shown");
    Log::Info("first frame after " + std::to_string(static_cast<int>(MsSince(options.started))) + " ms (" + startup + ")");

    FrameStats stats;
    const int framesWanted =
        options.benchRender > 0 ? options.benchRender + static_cast<int>(FrameStats::kWarmUpFrames) : options.frames;
    int framesDrawn = 0;
    long framesStepped = 0;
    RedrawGate redraw;
    float sinceDrawn = 0.0f;  // game seconds the next drawn frame catches up on
    bool minimised = false;
    bool running = true;
    auto last = Clock::now();
    double time = 0.0;
    while (running && !headless::QuitSignalled() && !game.App().QuitRequested()) {
        SDL_Event e;
        bool input = false;
        while (SDL_PollEvent(&e)) {
            input = true;
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE) running = false;
                    if (e.key.keysym.sym == SDLK_F11) {
                        const bool full = SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        SDL_GL_GetDrawableSize(window.get(), &width, &height);
                        Screen::SetSize(width, height);
                    }
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        if (!minimised) game.App().Pause(true);
                        minimised = true;
                    }
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        if (minimised) game.App().Pause(false);
                        minimised = false;
                    }
                    break;
                default: pointer.Handle(e); break;
            }
        }
        if (minimised && !offscreenRun) {
            // A paused phone game neither plays nor draws.
            SDL_WaitEventTimeout(nullptr, 200);
            last = Clock::now();
            continue;
        }
        const auto frameStart = Clock::now();
        const float dt = offscreenRun ? 1.0f / 60.0f : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        time += dt;
        game.Frame(dt);
        const auto gameDone = Clock::now();
        ++framesStepped;
        sinceDrawn += dt;
        // A still screen keeps the last frame on show: the logic steps on, but
        // drawing it again would look the same.
        if (!offscreenRun && !redraw.Wanted(game.App().GetScene(), width, height, input, dt)) {
            PaceFrame(frameStart);
            continue;
        }
        // A progress reset starts the tutorials again.
        if (!world.GlowPrepared() && TutorialGlowAhead()) {
            world.PrepareGlow({width, height});
            ReleaseShaderCompiler();
        }
        world.Draw(game.App().GetScene(), sinceDrawn, static_cast<float>(time), {width, height});
        sinceDrawn = 0.0f;
        const auto worldDone = Clock::now();
        ui.Draw(game.App().GetScene(), width, height);
        const auto uiDone = Clock::now();
        ++framesDrawn;
        if (!options.screenshot.empty() && framesDrawn >= std::max(1, options.frames)) {
            glFinish();
            const bool ok = WritePng(options.screenshot, width, height, ReadBackBuffer(width, height));
            if (!ok) Log::Error("cannot write " + options.screenshot);
            game.Quit();
            return ok ? 0 : 1;
        }
        SDL_GL_SwapWindow(window.get());
        if (options.benchRender > 0) {
            glFinish();
            stats.Add(MsSince(frameStart));
            auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
            stats.AddPhases(ms(frameStart, gameDone), ms(gameDone, worldDone), ms(worldDone, uiDone), MsSince(uiDone), world.World(), ui);
            if (framesDrawn >= framesWanted) break;
            continue;
        }
        PaceFrame(frameStart);
    }
    Log::Info("frames: " + std::to_string(framesStepped) + " stepped, " + std::to_string(framesDrawn) + " drawn");
    if (options.benchRender > 0) {
        stats.Print();
        std::printf("last frame: %d draw calls, %d instances, %ld triangles\n", world.World().LastDrawCalls(),
                    world.World().LastInstances(), world.World().LastTriangles());
    }
    game.Quit();
    return 0;
}

}  // namespace vt::client
