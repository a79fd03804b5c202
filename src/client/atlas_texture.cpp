/*
 * Keeps an atlas's texture just tall enough for the rows in use, growing it by replacement. Fit
 * picks a height, makes and clears a larger texture, copies the old rows across through a
 * framebuffer, then swaps it in. The height never shrinks, and growing leaves the new texture
 * bound to GL_TEXTURE_2D.
 */
#include "client/atlas_texture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt::client {
namespace {

// Every texel starts at zero (the gaps between pictures are sampled at their
// edges), cleared a strip at a time so that no copy of the whole texture is
// ever held in memory.
void Clear(GLuint id, GLint internalFormat, GLenum format, int width, int height, int bytesPerTexel) {
    glBindTexture(GL_TEXTURE_2D, id);
    // A null pointer only allocates storage; its contents are undefined until the strips below
    // overwrite them.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    constexpr int kStripRows = 16;
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * kStripRows * bytesPerTexel, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0; y < height; y += kStripRows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(kStripRows, height - y), format, GL_UNSIGNED_BYTE, zeros.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Doubles from `minimum`, which must be above zero or the loop never ends. With minimum 128 and
// full 1024, 127 used rows give 128, while 128 need 129 and so give 256.
int AtlasTextureHeight(int usedRows, int minimum, int full) {
    const int needed = std::min(usedRows + 1, full);
    int height = std::min(minimum, full);
    while (height < needed) height *= 2;
    return std::min(height, full);
}

AtlasTexture::AtlasTexture(GLint internalFormat, int width, int full, int minimum)
    : internalFormat_(internalFormat),
      format_(internalFormat == GL_R8 ? GL_RED : GL_RGBA),
      bytesPerTexel_(internalFormat == GL_R8 ? 1 : 4),
      width_(width),
      full_(full),
      minimum_(minimum) {}

bool AtlasTexture::Fit(int usedRows, bool& lost) {
    lost = false;
    const int height = AtlasTextureHeight(usedRows, minimum_, full_);
    if (height <= height_) return false;
    GlTexture grown = MakeTexture();
    Clear(grown.Id(), internalFormat_, format_, width_, height, bytesPerTexel_);
    // Must run before the two assignments below, since the copy reads the old texture_ and
    // height_. A first creation has no rows to lose.
    lost = height_ > 0 && !CopyRowsInto(grown.Id());
    texture_ = std::move(grown);
    height_ = height;
    return true;
}

bool AtlasTexture::CopyRowsInto(GLuint grown) const {
    // Reading the rows back is a copy for a software renderer; drawing every
    // picture again is not.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GlFramebuffer read = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, read.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.Id(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // GLES reads colour back as RGBA bytes whatever the format.
        const std::size_t texels = static_cast<std::size_t>(width_) * height_;
        std::vector<std::uint8_t> rows(texels * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        if (bytesPerTexel_ == 1) {
            // Packs the red bytes in place: the read at i * 4 is never behind the write at i, so
            // no unread texel is overwritten.
            for (std::size_t i = 0; i < texels; ++i) rows[i] = rows[i * 4];
            rows.resize(texels);
        }
        glBindTexture(GL_TEXTURE_2D, grown);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, format_, GL_UNSIGNED_BYTE, rows.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    // Puts back the caller's framebuffer, on failure too, so later drawing lands where it did
    // before.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return complete;
}

}  // namespace vt::client
