#pragma once
// An offscreen colour + depth target for the 3D pass, sized at a fraction of
// the window, then stretched onto the window with linear filtering so the UI
// can be drawn on top at full resolution.
#include <GLES3/gl3.h>

namespace vt::client {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target for drawing, (re)making it when the size changes.
    // Returns false (and binds the window) if it cannot be made.
    bool Bind(int width, int height);
    // Stretches the target onto the window framebuffer and binds the window.
    void Present(int windowWidth, int windowHeight);

private:
    void Release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace vt::client
