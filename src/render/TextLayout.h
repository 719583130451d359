#pragma once
// Places the glyphs of a UTF-8 text: lines broken at '\n' and, when a width is given, between
// words; each line aligned left, centre or right inside the block.
#include <string>
#include <vector>

#include "render/FontAtlas.h"

namespace fi::render {

enum class TextAlign { Left, Center, Right };
TextAlign TextAlignFromName(const std::string& name);

struct PlacedGlyph {
    // Pixels at the requested size, y up; the block's top left corner is (0, 0), so y is <= 0.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;   // the wrap width when given, else the widest line
    float height = 0;  // lines times the line height
    int lines = 0;
};

// The code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
// The same into `out`, which keeps its capacity.
void DecodeUtf8Into(const std::string& text, std::vector<uint32_t>& out);

TextBlock LayoutText(const FontAtlas& font, const std::string& text, float pixelSize, float wrapWidth, TextAlign align);
// The same into `out`, reusing its glyph list: what the frame's labels and UI text are laid out with,
// so that a steady frame's text needs no heap.
void LayoutTextInto(const FontAtlas& font, const std::string& text, float pixelSize, float wrapWidth, TextAlign align,
                    TextBlock& out);

}  // namespace fi::render
