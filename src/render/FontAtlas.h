#pragma once
// A TrueType font rasterised once into a one-channel atlas: Latin, Latin-1 and Cyrillic letters at
// one size, scaled for every text size. CPU side only; TextRenderer uploads the pixels.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace fi::render {

struct Glyph {
    // The glyph's box at the baked size, in pixels from the pen position (y grows downward).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Its place in the atlas, 0..1.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class FontAtlas {
public:
    // The font the game uses, from Debian's fonts-dejavu-core.
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kBakedPixelHeight = 56.0f;

    // Reads and rasterises a font file; on failure `error` names the file and what went wrong.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadMemory(const std::vector<uint8_t>& ttf, const std::string& name, std::string& error);

    bool loaded() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The glyph of a code point, the '?' glyph for one the atlas lacks.
    const Glyph& Find(uint32_t codepoint) const;
    bool Has(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }
    // Line metrics at the baked size, in pixels.
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    // A white texel, for drawing solid shapes with the text shader.
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph missing_;
    float ascent_ = 0, lineHeight_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
};

}  // namespace fi::render
