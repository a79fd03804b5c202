/*
 * Draws the world at no more than a pixel budget and stretches the result over the window. Each
 * frame, Begin binds the target and Present copies it to the window; Begin picks a new size and
 * builds new storage only when the window size differs from the last one seen. When the window
 * fits the budget, or the target cannot be made, offscreen_ stays false, framebuffer 0 is bound
 * and Present does nothing. All of it needs a current GL context.
 */
#include "client/world_target.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace vt::client {
namespace {

// A full-window triangle pair from the vertex index; llvmpipe's own blit
// samples far slower than this one texture fetch.
constexpr const char* kPresentVs = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kPresentFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uWorld;
out vec4 fragColor;
void main() {
    fragColor = texture(uWorld, vUv);
}
)";

}  // namespace

// Scaling both sides by the square root of budget over pixels scales the area by that ratio and
// keeps the shape. With a budget of 518400, a 1080 x 2340 window has 2527200 pixels, so the scale
// is about 0.4529 and the result is 489 x 1059, or 517851 pixels.
PixelSize WorldTargetSize(PixelSize window, long pixelBudget) {
    const long pixels = static_cast<long>(window.width) * window.height;
    if (pixelBudget <= 0 || pixels <= pixelBudget) return window;
    const double scale = std::sqrt(static_cast<double>(pixelBudget) / static_cast<double>(pixels));
    PixelSize size{std::max(1, static_cast<int>(window.width * scale)), std::max(1, static_cast<int>(window.height * scale))};
    // Rounding down keeps it within the budget; the loop only guards a budget
    // below one row.
    while (static_cast<long>(size.width) * size.height > pixelBudget && (size.width > 1 || size.height > 1)) {
        // Takes from the longer side. A 1000 x 1 window with a budget of 10 starts here at 100 x
        // 1, because the height was raised to one, and ends at 10 x 1.
        if (size.width >= size.height) --size.width;
        else --size.height;
    }
    return size;
}

bool WorldTarget::BuildPresentProgram() {
    // Both the constructor and Build call this, so a program that is already linked is kept.
    if (present_) return true;
    std::string error;
    present_ = BuildProgram(kPresentVs, kPresentFs, error);
    if (!present_) {
        Log::Error("world scaling shader: " + error);
        return false;
    }
    glUseProgram(present_.Id());
    // The sampler value is stored in the program, so setting it once is enough; it must match the
    // texture unit Present binds to.
    glUniform1i(glGetUniformLocation(present_.Id(), "uWorld"), 0);
    presentVao_ = MakeVertexArray();
    return true;
}

// Releases the old target before allocating the new one. Failure shows as an empty framebuffer_,
// which Begin checks, and a zero budget_, which makes later window sizes draw directly instead of
// trying again.
void WorldTarget::Build(PixelSize size) {
    framebuffer_ = {};
    color_ = {};
    depth_ = {};
    if (!BuildPresentProgram()) {
        budget_ = 0;
        return;
    }
    GLuint fb = 0, depth = 0;
    glGenFramebuffers(1, &fb);
    framebuffer_ = GlHandle<FramebufferDeleter>(fb);
    color_ = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, color_.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 allocated, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    depth_ = GlHandle<RenderbufferDeleter>(depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.Id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Drawing at full size is slower but still right.
        Log::Warn("the scaled world target is not available; drawing the world at full size");
        framebuffer_ = {};
        color_ = {};
        depth_ = {};
        budget_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PixelSize WorldTarget::Begin(PixelSize window) {
    if (!(window == window_)) {
        window_ = window;
        size_ = WorldTargetSize(window, budget_);
        offscreen_ = !(size_ == window);
        if (offscreen_) Build(size_);
        if (offscreen_ && !framebuffer_) {
            offscreen_ = false;
            size_ = window;
        }
        if (offscreen_) Log::Info("world drawn at " + std::to_string(size_.width) + "x" + std::to_string(size_.height) +
                                  " for a " + std::to_string(window.width) + "x" + std::to_string(window.height) + " window");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? framebuffer_.Id() : 0);
    return size_;
}

void WorldTarget::Present() {
    if (!offscreen_) return;
    // Depth is not needed past the world pass; saying so spares its store.
    const GLenum depth = GL_DEPTH_ATTACHMENT;
    // Acts on the framebuffer bound at this moment, so the offscreen one must still be bound and
    // the switch to the window has to come after.
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport does not follow the framebuffer binding, so it is set to the window's size
    // here.
    glViewport(0, 0, window_.width, window_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(present_.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_.Id());
    glBindVertexArray(presentVao_.Id());
    // Vertices 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), which the strip joins into
    // two triangles without any vertex buffer.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

}  // namespace vt::client
