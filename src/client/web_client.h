#pragma once
// The browser shell (Emscripten): the page's canvas through SDL2 with a WebGL 2
// context, the frame loop handed to the browser as a per-frame callback, the
// save folder in IndexedDB (IDBFS) written back after every change, and the
// page's visibility as the game's pause and quit.
#include "client/desktop_client.h"

namespace vt::client {

// The folder the browser keeps across visits.
inline constexpr const char* kWebDataDir = "/save";

// Starts the loop and returns; the browser calls back every frame.
int RunWeb(const ClientOptions& options);

}  // namespace vt::client
