/*
 * Builds the GL objects that take more than one call: shader programs and colour textures.
 * BuildProgram runs both sources through Compile and links them, handing the driver's log back
 * through `error` when a step fails. Results come back in owning handles, so an early return after
 * the program exists deletes it. All of it needs a current GL context.
 */
#include "client/gl_resources.h"

#include <vector>

namespace vt::client {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // One byte more than reported, so data() is a valid empty string even when the log length
        // is 0.
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlTexture MakeColorTexture(int width, int height) {
    GlTexture texture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level; GL's default minifying filter expects mipmaps and would
    // leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GlProgram BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return {};
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return {};
    }
    GlProgram program(glCreateProgram());
    glAttachShader(program.Id(), vs);
    glAttachShader(program.Id(), fs);
    glLinkProgram(program.Id());
    // Attached shaders are only marked for deletion here and go when the program does, so neither
    // exit below has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program.Id(), GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len) + 1);
        glGetProgramInfoLog(program.Id(), len, nullptr, log.data());
        error = log.data();
        return {};
    }
    return program;
}

}  // namespace vt::client
