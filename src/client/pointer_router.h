#pragma once
// Mouse and touch events of an SDL window, handed to the game's input in
// drawable pixels from the bottom left. The desktop window and the browser
// page share it, so both play the same way.
#include <SDL.h>

#include <algorithm>
#include <glm/vec2.hpp>

#include "platform/input.h"

namespace vt::client {

// Mouse and touch land here, in drawable pixels from the bottom left.
class PointerRouter {
public:
    PointerRouter(InputSystem& input, SDL_Window* window) : input_(input), window_(window) {}
    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const glm::vec2 p = FromWindow(e.button.x, e.button.y);
                    input_.PointerDown(p.x, p.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    const glm::vec2 p = FromWindow(e.motion.x, e.motion.y);
                    input_.PointerMove(p.x, p.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const glm::vec2 p = FromWindow(e.button.x, e.button.y);
                    input_.PointerUp(p.x, p.y);
                }
                break;
            case SDL_FINGERDOWN: Finger(e, 0); break;
            case SDL_FINGERMOTION: Finger(e, 1); break;
            case SDL_FINGERUP: Finger(e, 2); break;
            default: break;
        }
    }

private:
    glm::vec2 FromWindow(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const float sx = static_cast<float>(dw) / std::max(1, ww), sy = static_cast<float>(dh) / std::max(1, wh);
        return {x * sx, dh - y * sy};
    }
    // The first finger is the pointer; others are ignored, as on a phone game.
    void Finger(const SDL_Event& e, int phase) {
        if (phase == 0 && finger_ < 0) finger_ = static_cast<long long>(e.tfinger.fingerId);
        if (static_cast<long long>(e.tfinger.fingerId) != finger_) return;
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const float x = e.tfinger.x * dw, y = (1.0f - e.tfinger.y) * dh;
        if (phase == 0) input_.PointerDown(x, y);
        if (phase == 1) input_.PointerMove(x, y);
        if (phase == 2) {
            input_.PointerUp(x, y);
            finger_ = -1;
        }
    }
    InputSystem& input_;
    SDL_Window* window_;
    long long finger_ = -1;
};

}  // namespace vt::client
