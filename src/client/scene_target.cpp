/*
 * Keeps one framebuffer object with colour and depth renderbuffers and reuses it until a different
 * size is asked for. A frame calls Bind, draws the 3D pass, then calls Present, which blits the
 * colour to the window and leaves the window bound. The three GL names and the size share one
 * state: a zero fbo_ means no target, which makes Bind build one and Present return at once. The
 * GL context must still be current when the object is destroyed, since the destructor deletes GL
 * names.
 */
#include "client/scene_target.h"

#include "platform/log.h"

namespace vt::client {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second Release harmless and make the next Bind build afresh.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool SceneTarget::Bind(int width, int height) {
    if (fbo_ == 0 || width != width_ || height != height_) {
        Release();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warn("offscreen 3D target unavailable; drawing at full resolution");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            return false;
        }
        // The size is recorded only for a complete target; after a failure fbo_ is 0, so the next
        // Bind tries again.
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void SceneTarget::Present(int windowWidth, int windowHeight) {
    if (fbo_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The depth of the 3D pass is not needed again this frame.
    const GLenum discard[] = {GL_DEPTH_ATTACHMENT};
    // The blit left the window as the draw framebuffer, and invalidation acts on the bound one, so
    // the target is bound again first.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, discard);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
}

}  // namespace vt::client
