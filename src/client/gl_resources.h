#pragma once
// Owning handles for GL objects: each deletes its object when it goes, moves
// but never copies.
#include <GLES3/gl3.h>

#include <string>
#include <utility>

namespace vt::client {

template <typename Deleter>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint id) : id_(id) {}
    ~GlHandle() { Reset(); }
    GlHandle(GlHandle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlHandle& operator=(GlHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GLuint Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset() {
        if (id_ != 0) Deleter{}(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

struct BufferDeleter { void operator()(GLuint id) const { glDeleteBuffers(1, &id); } };
struct VertexArrayDeleter { void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); } };
struct TextureDeleter { void operator()(GLuint id) const { glDeleteTextures(1, &id); } };
struct ProgramDeleter { void operator()(GLuint id) const { glDeleteProgram(id); } };
struct FramebufferDeleter { void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); } };
struct RenderbufferDeleter { void operator()(GLuint id) const { glDeleteRenderbuffers(1, &id); } };

using GlBuffer = GlHandle<BufferDeleter>;
using GlVertexArray = GlHandle<VertexArrayDeleter>;
using GlTexture = GlHandle<TextureDeleter>;
using GlProgram = GlHandle<ProgramDeleter>;
using GlFramebuffer = GlHandle<FramebufferDeleter>;
using GlRenderbuffer = GlHandle<RenderbufferDeleter>;

// A new object from the glGen* call of its kind.
template <typename Deleter>
GlHandle<Deleter> Generate(void (*gen)(GLsizei, GLuint*)) {
    GLuint id = 0;
    gen(1, &id);
    return GlHandle<Deleter>(id);
}
inline GlBuffer MakeBuffer() { return Generate<BufferDeleter>(glGenBuffers); }
inline GlVertexArray MakeVertexArray() { return Generate<VertexArrayDeleter>(glGenVertexArrays); }
inline GlTexture MakeTexture() { return Generate<TextureDeleter>(glGenTextures); }
inline GlFramebuffer MakeFramebuffer() { return Generate<FramebufferDeleter>(glGenFramebuffers); }
inline GlRenderbuffer MakeRenderbuffer() { return Generate<RenderbufferDeleter>(glGenRenderbuffers); }

// An RGBA8 texture of that size, sampled linearly and clamped at its edges:
// what every offscreen image of the renderer is.
GlTexture MakeColorTexture(int width, int height);

// Compiles and links; on failure the program is empty and `error` says why.
GlProgram BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace vt::client
