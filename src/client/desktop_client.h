#pragma once
// The desktop shell: an SDL2 window with a GLES 3 context, mouse and touch
// input, and the application lifecycle (minimise pauses, closing quits).
#include <string>

#include "scene/game_app.h"

namespace vt::client {

struct ClientOptions {
    GameOptions game;
    bool fullscreen = false;
    std::string screenshot;
    int frames = 0;
    int benchRender = 0;
};

int RunDesktop(const ClientOptions& options);

}  // namespace vt::client
