#pragma once
// The desktop shell: an SDL2 window with a GLES 3 context, mouse and touch
// input, the renderer, and the application lifecycle (minimise pauses,
// closing quits; the game itself autosaves every 30 s of game time).
#include <chrono>
#include <string>

#include "client/world_target.h"
#include "scene/game_app.h"

namespace vt::client {

struct ClientOptions {
    GameOptions game;
    bool fullscreen = false;
    std::string screenshot;
    int frames = 0;
    int benchRender = 0;
    // Window pixels the world is drawn at, at most (0: always full size); the
    // UI is always drawn at full size.
    long worldPixelBudget = kDefaultWorldPixelBudget;
    // "title" (as the game starts), "farm" (Play pressed) or "store".
    std::string view = "title";
    // Protocol lines (as for --headless) applied while loading, once the first
    // game step has run, to set a scene up for a screenshot or a test.
    std::string script;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

int RunDesktop(const ClientOptions& options);

// Runs each line of the script file through the same operations as the
// headless driver; a refused line is logged and the rest still run.
void RunScript(GameApp& game, const std::string& path);

}  // namespace vt::client
