#pragma once
// Glyphs of the UI font, rendered by FreeType on first use into one 8-bit
// atlas. The font is a CJK face found through fontconfig, so Chinese,
// Japanese and English texts all draw. Pure CPU: the renderer uploads the
// pixels when Version() changes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vt::client {

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas
    float bearingX = 0, bearingY = 0, advance = 0;  // pixels at kPixelSize
};

class FontAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr int kPixelSize = 48;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Loaded() const { return face_ != nullptr; }
    const std::string& FontFile() const { return file_; }
    // Null when the glyph cannot be made (no font, atlas full).
    const Glyph* Find(char32_t codepoint);
    float LineHeight() const { return lineHeight_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    int Version() const { return version_; }

private:
    struct FtDeleter {
        void operator()(void* p) const;
    };
    struct FaceDeleter {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, FtDeleter> library_;
    std::unique_ptr<void, FaceDeleter> faceOwner_;
    void* face_ = nullptr;
    std::string file_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    float lineHeight_ = kPixelSize * 1.2f;
    int version_ = 0;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace vt::client
