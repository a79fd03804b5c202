#pragma once
// Screen size for UI maths, never zero.
#include <algorithm>

#include <glm/glm.hpp>

#include "platform/device.h"

namespace vt::engine {

inline glm::vec2 UiScreenPixels() {
    return {static_cast<float>(std::max(1, Screen::Width())), static_cast<float>(std::max(1, Screen::Height()))};
}

}  // namespace vt::engine
