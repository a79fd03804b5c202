#pragma once
// The texture behind an atlas that fills its rows from the top: the atlas's
// full width, but only as tall as the rows in use need, in powers of two.
// llvmpipe keeps every texel of a texture in memory, and a screen uses a few
// rows of a 1024 x 1024 atlas. One texel row past the rows in use stays clear,
// as the rows below are in the full atlas, so the bottom edge of a picture
// filters the same; power-of-two heights keep every texture coordinate exact.
#include <GLES3/gl3.h>

#include "client/gl_resources.h"

namespace vt::client {

// The height for an atlas whose top `usedRows` texel rows are in use: the
// least power of two from `minimum` on that leaves a clear row below them,
// never above `full`.
int AtlasTextureHeight(int usedRows, int minimum, int full);

class AtlasTexture {
public:
    // GL_RGBA or GL_R8, `width` wide, at most `full` tall, at least `minimum`.
    AtlasTexture(GLint internalFormat, int width, int full, int minimum);
    // Makes the texture tall enough for the rows in use; the rows it held go
    // across. True when it was made anew (texture coordinates change with the
    // height); `lost` is true when its rows could not be copied and must be
    // uploaded again.
    bool Fit(int usedRows, bool& lost);
    GLuint Id() const { return texture_.Id(); }
    int Height() const { return height_; }
    // 1 / height: a texel row's share of a texture coordinate.
    float InverseHeight() const { return 1.0f / static_cast<float>(height_); }

private:
    bool CopyRowsInto(GLuint grown) const;

    GLint internalFormat_;
    GLenum format_;
    int bytesPerTexel_;
    int width_, full_, minimum_;
    int height_ = 0;
    GlTexture texture_;
};

}  // namespace vt::client
