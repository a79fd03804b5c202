#include "client/web_client.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/openal_backend.h"
#include "client/pointer_router.h"
#include "client/redraw_gate.h"
#include "client/sdl_window.h"
#include "client/ui_renderer.h"
#include "client/world_pass.h"
#include "headless/protocol_ops.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"

namespace vt::client {
namespace {

using Clock = std::chrono::steady_clock;

// Files of the save folder, by size and modification time: a change means a
// commit landed and the folder is written back to IndexedDB.
class SaveWatch {
public:
    explicit SaveWatch(std::vector<std::string> files) : files_(std::move(files)), seen_(files_.size()) {}
    bool Changed() {
        bool changed = false;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            struct stat st {};
            const Mark now = ::stat(files_[i].c_str(), &st) == 0
                                 ? Mark{static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec}
                                 : Mark{};
            if (now.size != seen_[i].size || now.mtime != seen_[i].mtime) changed = true;
            seen_[i] = now;
        }
        return changed;
    }

private:
    struct Mark {
        long long size = -1, mtime = -1;
    };
    std::vector<std::string> files_;
    std::vector<Mark> seen_;
};

// Writes the save folder back to IndexedDB; a change while a write runs is
// written once it ends, so the last commit always lands.
// A write that began after the page's last copy (below) holds it, so the copy
// goes once that write lands.
void SyncSaves() {
    EM_ASM({
        if (Module.vtSyncing) { Module.vtSyncAgain = true; return; }
        Module.vtSyncing = true;
        const run = () => { const seq = Module.vtSyncSeq = (Module.vtSyncSeq || 0) + 1; FS.syncfs(false, (err) => {
            if (err) console.error('save sync failed', err);
            else if (seq > (Module.vtCopySeq || 0)) try { localStorage.removeItem('vt-save-copy'); } catch (e) {}
            if (Module.vtSyncAgain) { Module.vtSyncAgain = false; run(); return; }
            Module.vtSyncing = false;
            Module.vtSynced = (Module.vtSynced || 0) + 1;
        }); };
        run();
    });
}

// IndexedDB writes are asynchronous and a page that goes away does not wait
// for them; localStorage writes at once. So the page's last save is also kept
// there, and put back at the next start if IndexedDB missed it.
void KeepCopyOfSave(const std::string& path) {
    EM_ASM({
        try {
            const bytes = FS.readFile(UTF8ToString($0));
            let text = '';
            for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            localStorage.setItem('vt-save-copy', JSON.stringify({path: UTF8ToString($0), data: btoa(text)}));
            Module.vtCopySeq = Module.vtSyncSeq || 0;
        } catch (e) { console.warn('no copy of the save kept', e); }
    }, path.c_str());
}


class WebSession {
public:
    explicit WebSession(const ClientOptions& options) : options_(options) {
        // The save folder lives in IndexedDB; the game starts once it is read.
        EM_ASM({
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(true, (err) => {
                if (err) console.error('cannot read the saved game', err);
                try {
                    const copy = JSON.parse(localStorage.getItem('vt-save-copy') || 'null');
                    if (copy && copy.path.startsWith(UTF8ToString($0) + '/')) {
                        const text = atob(copy.data);
                        const bytes = new Uint8Array(text.length);
                        for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
                        FS.writeFile(copy.path, bytes);
                        try { FS.unlink(copy.path + '-journal'); } catch (e) {}
                        console.log('save restored from the copy the page kept');
                    }
                } catch (e) { console.warn('the kept copy of the save is unreadable', e); }
                Module.vtSavesReady = true;
            });
        }, kWebDataDir);
    }

    void Frame() {
        if (!game_ && !Start()) return;
        if (quit_) return;
        SDL_Event e;
        bool input = false;
        while (SDL_PollEvent(&e)) {
            input = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SDL_GL_GetDrawableSize(window_.get(), &width_, &height_);
                Screen::SetSize(width_, height_);
            } else {
                pointer_->Handle(e);
            }
        }
        if (hidden_) return;
        const auto now = Clock::now();
        ReportFrameTime(now);
        const float dt = std::min(0.25f, std::chrono::duration<float>(now - last_).count());
        last_ = now;
        time_ += dt;
        sinceDrawn_ += dt;
        game_->Frame(dt);
        if (!scriptRun_) {
            // The page's script (?script=), after the first game step, as the
            // desktop's --script.
            scriptRun_ = true;
            if (!options_.script.empty()) RunScript(*game_, options_.script);
        }
        if (watch_->Changed()) SyncSaves();
        lastFrameEnd_ = Clock::now();
        if (game_->App().QuitRequested()) {
            // The game asked to end: it saves as on the desktop, and the page
            // keeps its last frame.
            Leave();
            return;
        }
        if (!redraw_.Wanted(game_->App().GetScene(), width_, height_, input, dt)) return;
        world_->Draw(game_->App().GetScene(), sinceDrawn_, static_cast<float>(time_), {width_, height_});
        sinceDrawn_ = 0.0f;
        ui_->Draw(game_->App().GetScene(), width_, height_);
        lastFrameEnd_ = Clock::now();
        ++framesDrawn_;
        if (framesDrawn_ == 1) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - options_.started).count();
            Log::Info("first frame after " + std::to_string(ms) + " ms");
            EM_ASM({ Module.vtFirstFrame && Module.vtFirstFrame($0); }, static_cast<double>(ms));
        }
    }

    // The page hidden (another tab, the phone locked) is the game's pause; the
    // page going away for good is its quit. Both end with the save written back.
    void Hidden(bool hidden, bool leaving) {
        if (!game_ || quit_) return;
        if (leaving) {
            Leave();
            return;
        }
        if (hidden != hidden_) {
            game_->App().Pause(hidden);
            last_ = Clock::now();
        }
        hidden_ = hidden;
        watch_->Changed();
        SyncSaves();
    }

    // Quits once: the game saves, the save is copied and written back, and
    // no frame runs after it.
    void Leave() {
        if (quit_) return;
        quit_ = true;
        game_->Quit();
        KeepCopyOfSave(GameApp::StorePath(kWebDataDir));
        watch_->Changed();
        SyncSaves();
    }

    std::string Protocol(const std::string& line) {
        if (!game_) return R"({"ok":false,"error":"the game has not started"})";
        nlohmann::json answer;
        try {
            answer = ops_->Dispatch(nlohmann::json::parse(line));
        } catch (const std::exception& e) {
            answer = {{"ok", false}, {"error", e.what()}};
        }
        return answer.dump();
    }

private:
    bool Start() {
        if (!EM_ASM_INT({ return Module.vtSavesReady ? 1 : 0; })) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail(std::string("SDL: ") + SDL_GetError());
        // The page sizes the canvas to the viewport; the drawable follows the
        // device's pixel ratio.
        double cssW = 540, cssH = 960;
        emscripten_get_element_css_size("#canvas", &cssW, &cssH);
        window_.reset(SDL_CreateWindow("Veggie Tycoon", 0, 0, static_cast<int>(cssW), static_cast<int>(cssH),
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) return Fail(std::string("cannot open the canvas: ") + SDL_GetError());
        context_.reset(SDL_GL_CreateContext(window_.get()));
        if (!context_) return Fail(std::string("no WebGL 2: ") + SDL_GetError());
        SDL_GL_GetDrawableSize(window_.get(), &width_, &height_);
        GameOptions gameOptions = options_.game;
        gameOptions.screenWidth = width_;
        gameOptions.screenHeight = height_;
        gameOptions.dataDir = kWebDataDir;
        game_ = std::make_unique<GameApp>(gameOptions);
        if (auto* audio = game_->App().GetSubsystem<AudioSystem>()) UseDeviceAudio(*audio);
        ops_ = std::make_unique<headless::ProtocolOps>(*game_);
        pointer_ = std::make_unique<PointerRouter>(*game_->App().GetSubsystem<InputSystem>(), window_.get());
        world_ = std::make_unique<WorldPass>(0);
        world_->LinkGlow();  // as the page always has: its first glowing frame compiles only variants
        ui_ = std::make_unique<UiRenderer>();
        if (!world_->Ready() || !ui_->Ready()) Log::Error("the renderer did not start");
        if (!ui_->Font().Loaded()) Log::Warn("texts are not drawn: no font");
        watch_ = std::make_unique<SaveWatch>(std::vector<std::string>{
            GameApp::StorePath(kWebDataDir), GameApp::StorePath(kWebDataDir) + "-journal",
            GameApp::AnalyticsPath(kWebDataDir), GameApp::AnalyticsPath(kWebDataDir) + "-journal"});
        watch_->Changed();
        SyncSaves();  // the fresh or repaired store, at once
        last_ = Clock::now();
        EM_ASM({ Module.vtStarted && Module.vtStarted(); });
        return true;
    }

    // The page's bench reads the mean CPU time of the last 60 callbacks and
    // the mean interval between them.
    void ReportFrameTime(Clock::time_point now) {
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        if (frameStart_ != Clock::time_point{}) {
            busyMs_ += ms(lastFrameEnd_ - frameStart_);
            intervalMs_ += ms(now - frameStart_);
            if (++timedFrames_ == 60) {
                EM_ASM({ Module.vtFrameCpuMs = $0; Module.vtFrameIntervalMs = $1; }, busyMs_ / 60.0, intervalMs_ / 60.0);
                busyMs_ = intervalMs_ = 0.0;
                timedFrames_ = 0;
            }
        }
        frameStart_ = now;
    }

    bool Fail(const std::string& why) {
        Log::Error(why);
        EM_ASM({ Module.vtFailed && Module.vtFailed(UTF8ToString($0)); }, why.c_str());
        emscripten_cancel_main_loop();
        return false;
    }

    ClientOptions options_;
    WindowHandle window_;
    ContextHandle context_;
    std::unique_ptr<GameApp> game_;
    std::unique_ptr<headless::ProtocolOps> ops_;
    std::unique_ptr<PointerRouter> pointer_;
    std::unique_ptr<WorldPass> world_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SaveWatch> watch_;
    RedrawGate redraw_;
    Clock::time_point last_ = Clock::now();
    double time_ = 0.0;
    float sinceDrawn_ = 0.0f;
    bool hidden_ = false;
    bool quit_ = false;
    bool scriptRun_ = false;
    int width_ = 0, height_ = 0;
    int framesDrawn_ = 0;
    Clock::time_point frameStart_{}, lastFrameEnd_{};
    double busyMs_ = 0.0, intervalMs_ = 0.0;
    int timedFrames_ = 0;
};

// The page's calls (visibility, the test's protocol lines) reach the one
// session through this; the session lives as long as the page.
WebSession* session = nullptr;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (session) session->Hidden(e->hidden, false);
    return EM_FALSE;
}

}  // namespace

int RunWeb(const ClientOptions& options) {
    session = new WebSession(options);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_main_loop_arg([](void* s) { static_cast<WebSession*>(s)->Frame(); }, session, 0, EM_FALSE);
    return 0;
}

}  // namespace vt::client

extern "C" {

// pagehide: persisted pages may come back (pause); others are gone (quit).
EMSCRIPTEN_KEEPALIVE void vt_web_hidden(int hidden, int leaving) {
    if (vt::client::session) vt::client::session->Hidden(hidden != 0, leaving != 0);
}

// One protocol line (as for --headless), answered as JSON text; the string
// stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vt_web_protocol(const char* line) {
    static std::string answer;
    answer = vt::client::session ? vt::client::session->Protocol(line) : R"({"ok":false})";
    return answer.c_str();
}
}
#endif
