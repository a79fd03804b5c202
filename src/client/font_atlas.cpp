/*
 * Turns characters into bitmaps packed in rows inside a square atlas, and UTF-8 text into the code
 * points that are looked up there. Find returns a cached glyph or picks a face through FaceFor,
 * reserves a place at the pen and has Render queue the pixels in drawn_. The queue is emptied by
 * TakeDrawn, so a glyph's place is known before its pixels reach a texture. RedrawAll fills the
 * queue again from the cached places, which never move.
 */
#include "client/font_atlas.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>

#include "platform/log.h"

namespace vt::client {
namespace {

#ifdef __EMSCRIPTEN__
}  // namespace
// The page loads its cut-down face as a file of its own.
std::span<const unsigned char> BuiltInFont() { return {}; }
namespace {

// The page has no fonts of its own to ask for: the web build packages a CJK
// face cut down to the game's characters (cmake/web_app.cmake).
bool FindCjkFont(std::string& file, int& index) {
    file = "/fonts/game.otf";
    index = 0;
    return true;
}
#else
// The best CJK face on the system, with its index inside a collection.
bool FindCjkFont(std::string& file, int& index) {
    // Asks fontconfig for one family after another. FcFontMatch returns the closest font it knows,
    // not necessarily the named family, so the zh-cn language on the pattern helps steer the
    // choice. The configuration is private to this call and destroyed at its end.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return false;
    bool found = false;
    for (const char* family : {"Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK", "sans-serif"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
                // The path belongs to the match pattern, so it is copied out before that pattern
                // is destroyed.
                file = reinterpret_cast<const char*>(path);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
                found = true;
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        if (found) break;
    }
    FcConfigDestroy(config);
    return found;
}
#endif

}  // namespace

// FT_Done_FreeType also frees the library's remaining faces, so the faces must go first. The
// header declares library_ before the face owners, and members are destroyed in reverse order.
void FontAtlas::FtDeleter::operator()(void* p) const { FT_Done_FreeType(static_cast<FT_Library>(p)); }
void FontAtlas::FaceDeleter::operator()(void* p) const { FT_Done_Face(static_cast<FT_Face>(p)); }

FontAtlas::FontAtlas(Faces faces) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Warn("FreeType did not start; texts are not drawn");
        return;
    }
    library_.reset(lib);
    const std::span<const unsigned char> builtIn = faces == Faces::BuiltInFirst ? BuiltInFont() : std::span<const unsigned char>{};
    FT_Face face = nullptr;
    if (!builtIn.empty()) {
        // Read in place from the binary: nothing is copied.
        if (FT_New_Memory_Face(lib, builtIn.data(), static_cast<FT_Long>(builtIn.size()), 0, &face) == 0) {
            faceOwner_.reset(face);
            FT_Set_Pixel_Sizes(face, 0, kPixelSize);
            face_ = face;
            builtIn_ = true;
            file_ = "built in";
        } else {
            Log::Warn("the built-in font does not open; using the system's");
        }
    }
    // Reached without a face when there is no built-in font, when it does not open, or when
    // FullOnly was asked for. The full face then becomes the main one, and fullFace_ stays null.
    if (face_ == nullptr) {
        face_ = OpenFullFace(file_);
        if (face_ == nullptr) return;
        faceOwner_ = std::move(fullFaceOwner_);
    }
    face = static_cast<FT_Face>(face_);
    // FreeType gives this height in 64ths of a pixel: 3712 becomes 58 pixels. Without size metrics
    // the header's default stays.
    if (face->size != nullptr) lineHeight_ = static_cast<float>(face->size->metrics.height) / 64.0f;
    Log::Info("UI font: " + file_);
}

void* FontAtlas::OpenFullFace(std::string& file) {
    int index = 0;
    if (!FindCjkFont(file, index)) {
        Log::Warn("no font found through fontconfig; texts are not drawn");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_.get()), file.c_str(), index, &face) != 0) {
        Log::Warn("cannot open the font " + file + "; texts are not drawn");
        return nullptr;
    }
    fullFaceOwner_.reset(face);
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    return face;
}

void* FontAtlas::FaceFor(char32_t cp) {
    if (!builtIn_ || FT_Get_Char_Index(static_cast<FT_Face>(face_), cp) != 0) return face_;
    // The flag is set before the attempt, so a failed search is not repeated for every further
    // character the built-in face lacks.
    if (!fullFaceTried_) {
        fullFaceTried_ = true;
        std::string file;
        fullFace_ = OpenFullFace(file);
        if (fullFace_ != nullptr) Log::Info("UI font: " + file + " for the characters the built-in face lacks");
    }
    if (fullFace_ != nullptr && FT_Get_Char_Index(static_cast<FT_Face>(fullFace_), cp) != 0) return fullFace_;
    return face_;  // no face has it: the built-in face's missing-glyph box, as the full face would draw
}

FontAtlas::~FontAtlas() = default;

const Glyph* FontAtlas::Find(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    if (face_ == nullptr) return nullptr;
    auto* face = static_cast<FT_Face>(FaceFor(cp));
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // One texel is kept free between neighbours so that linear sampling does not pick up the next
    // glyph. With penX_ at 1000, a glyph 30 wide reaches 1031, past 1024, and starts a new row
    // below the tallest glyph of the current one.
    if (penX_ + w + 1 >= kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // A glyph that does not fit is not cached, so the next call tries again; a shorter one may
    // still find room.
    if (penY_ + h + 1 >= kSize) return nullptr;  // full: the text shows without it
    Glyph g;
    g.x = penX_;
    g.y = penY_;
    g.w = w;
    g.h = h;
    g.bearingX = static_cast<float>(face->glyph->bitmap_left);
    g.bearingY = static_cast<float>(face->glyph->bitmap_top);
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    g.fromFullFace = face != face_;
    // Has to come before the emplace: Render loads the character again once it is in glyphs_, and
    // here the face's slot still holds the bitmap just made.
    Render(cp, &g);
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    ++version_;
    // Rehashing an unordered_map does not move its elements and nothing here erases them, so the
    // returned pointer holds as long as the atlas.
    return &glyphs_.emplace(cp, g).first->second;
}

bool FontAtlas::Render(char32_t cp, const Glyph* place) {
    if (place == nullptr) return false;
    auto* face = static_cast<FT_Face>(place->fromFullFace ? fullFace_ : face_);
    // Find has just rendered it; a redraw renders it again.
    if (glyphs_.count(cp) != 0 && FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // The copy is limited to the reserved place, so a redraw cannot spill over a neighbour.
    const int w = std::min(place->w, static_cast<int>(bm.width)), h = std::min(place->h, static_cast<int>(bm.rows));
    // A space has an empty bitmap: that is a success with nothing to upload.
    if (w <= 0 || h <= 0) return true;
    // The pixels are copied because the next load on this face overwrites its slot. Rows are
    // packed w bytes apart, while FreeType's are pitch bytes apart.
    DrawnGlyph d{place->x, place->y, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
    for (int row = 0; row < h; ++row)
        std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, w, &d.pixels[static_cast<std::size_t>(row) * w]);
    drawn_.push_back(std::move(d));
    return true;
}

void FontAtlas::RedrawAll() {
    // Glyphs still waiting are in glyphs_ too, so without this they would be queued twice.
    drawn_.clear();
    if (face_ == nullptr) return;
    for (const auto& [cp, glyph] : glyphs_) Render(cp, &glyph);
}

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, which keeps the loop below from
        // reading past it.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E4 B8 AD it is 0x0F, leaving 4; the two
        // continuation bytes then make 0x138 and 0x4E2D.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad continuation only the lead byte is skipped, so C3 41 gives U+FFFD and then
        // "A" rather than losing the letter.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace vt::client
