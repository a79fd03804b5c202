#pragma once
// What every renderer test opens first: SDL's video and a GLES 3 window with
// its context current, as the desktop client asks for them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "client/sdl_window.h"

namespace vt::client {

struct GlesWindow {
    WindowHandle window;
    ContextHandle context;
};

inline ::testing::AssertionResult OpenGlesWindow(GlesWindow& into, const char* title, int width, int height, Uint32 flags,
                                                  int depthBits) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return ::testing::AssertionFailure() << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    into.window.reset(SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | flags));
    if (!into.window) return ::testing::AssertionFailure() << SDL_GetError();
    into.context.reset(SDL_GL_CreateContext(into.window.get()));
    if (!into.context) return ::testing::AssertionFailure() << SDL_GetError();
    SDL_GL_SetSwapInterval(0);
    return ::testing::AssertionSuccess();
}

}  // namespace vt::client
