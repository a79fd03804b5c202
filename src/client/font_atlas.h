#pragma once
// Glyphs of the UI font, rendered by FreeType on first use into one 8-bit
// atlas. The font is a CJK face, so Chinese, Japanese and English texts all
// draw. The desktop build holds that face cut down to the game's characters
// (BuiltInFont); the full face, found through fontconfig, is opened only when
// a character outside it is drawn, since a mapped CJK collection and its
// tables cost megabytes. Pure CPU: each new glyph's bitmap is handed to the
// renderer to upload into its place; the atlas keeps only where each glyph
// is, since FreeType can render it again.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vt::client {

// A glyph rendered since the renderer last asked: its bitmap (one byte a
// pixel, rows top down) and where it goes in the atlas.
struct DrawnGlyph {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
};

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas
    float bearingX = 0, bearingY = 0, advance = 0;  // pixels at kPixelSize
    bool fromFullFace = false;  // drawn from the full face: the built-in one lacks it
};

// The built-in face (empty when the build had no font to cut down).
std::span<const unsigned char> BuiltInFont();

class FontAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kPixelSize = 48;

    // Which face comes first: the built-in one (falling back to the full
    // face for what it lacks), or the full face alone.
    enum class Faces { BuiltInFirst, FullOnly };
    explicit FontAtlas(Faces faces = Faces::BuiltInFirst);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Loaded() const { return face_ != nullptr; }
    const std::string& FontFile() const { return file_; }
    // Whether the full face has been opened besides the built-in one.
    bool FullFaceOpen() const { return fullFace_ != nullptr; }
    // Null when the glyph cannot be made (no font, atlas full).
    const Glyph* Find(char32_t codepoint);
    float LineHeight() const { return lineHeight_; }
    // The glyphs rendered since the last call, for the renderer to upload.
    std::vector<DrawnGlyph> TakeDrawn() { return std::exchange(drawn_, {}); }
    // Queues every glyph rendered so far again, for a texture made anew.
    void RedrawAll();
    int Version() const { return version_; }
    // Texel rows from the top that glyphs have been placed in.
    int UsedHeight() const { return penY_ + rowHeight_; }

private:
    struct FtDeleter {
        void operator()(void* p) const;
    };
    struct FaceDeleter {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, FtDeleter> library_;
    std::unique_ptr<void, FaceDeleter> faceOwner_, fullFaceOwner_;
    void* face_ = nullptr;
    void* fullFace_ = nullptr;  // only while face_ is the built-in one
    bool fullFaceTried_ = false;
    bool builtIn_ = false;
    // Opens the full face at the size of the first; null when there is none.
    void* OpenFullFace(std::string& file);
    // The face that has this character: the first, or the full one for what
    // the built-in face lacks.
    void* FaceFor(char32_t codepoint);
    // Renders a glyph's bitmap at its place in the atlas into the queue.
    bool Render(char32_t codepoint, const Glyph* place);
    std::string file_;
    std::vector<DrawnGlyph> drawn_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    float lineHeight_ = kPixelSize * 1.2f;
    int version_ = 0;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace vt::client
