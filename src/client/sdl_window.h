#pragma once
// Owning handles of an SDL window and its GL context, for the desktop window
// and the browser canvas alike.
#include <SDL.h>

#include <memory>

namespace vt::client {

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct ContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;
using ContextHandle = std::unique_ptr<void, ContextDeleter>;

}  // namespace vt::client
