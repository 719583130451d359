/*
 * Turns UTF-8 text into positioned glyph quads. The text is decoded to code points, broken into
 * lines with their widths, and only then placed, because alignment needs each line's final width
 * and the block's. Positions start at the block's top left corner with y pointing up, so the lines
 * lie at negative y. LayoutTextInto reuses the caller's block and per-thread scratch lists;
 * LayoutText wraps it for callers that want a new block.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace fi::render {

// Any name other than these two, an empty one included, means centred.
TextAlign TextAlignFromName(const std::string& name) {
    if (name == "left") return TextAlign::Left;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Center;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    DecodeUtf8Into(text, out);
    return out;
}

// A bad or cut-off sequence gives U+FFFD for its first byte, and decoding resumes at the very next
// byte, so damage does not swallow the valid text after it. Each code point uses at least one
// byte, so the reserved size is always enough.
void DecodeUtf8Into(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For C3 97, extra is 1 and the mask
        // 0x1F, leaving 3; the next byte adds six bits: 3 * 64 + 0x17 = 0xD7, the multiplication
        // sign.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) { ok = false; break; }
            auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

namespace {

// A line is a run of the laid-out code points: lines only ever grow at the end, so all of them share
// one list.
struct Line {
    // Half-open range into Lines::chars, which holds neither line breaks nor the spaces dropped at
    // a wrap.
    size_t begin = 0, end = 0;
    float width = 0;
};

struct Lines {
    std::vector<uint32_t> chars;
    std::vector<Line> lines;
    void Clear() {
        chars.clear();
        // There is always one line to append to, so back() is valid and an empty text still has
        // the height of one line.
        lines.assign(1, Line{});
    }
    void StartLine() { lines.push_back({chars.size(), chars.size(), 0}); }
};

float Advance(const FontAtlas& font, uint32_t cp, float scale) { return font.Find(cp).advance * scale; }

// Fills lines greedily, word by word. With a wrap width of 100, a line at 60 and a word of 45 with
// its space, 105 is too much and the word moves down. A wrapWidth of 0 or less breaks at '\n'
// only.
void BreakLines(const FontAtlas& font, const std::vector<uint32_t>& cps, float scale, float wrapWidth, Lines& out) {
    out.Clear();
    size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            out.StartLine();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        size_t end = i;
        while (end < cps.size() && cps[end] == ' ') ++end;
        while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') ++end;
        float w = 0;
        for (size_t k = i; k < end; ++k) w += Advance(font, cps[k], scale);
        const Line& cur = out.lines.back();
        // An empty line accepts its first word whatever its width; a word too wide for the box
        // therefore overflows instead of leaving a blank line above it.
        if (wrapWidth > 0 && cur.end > cur.begin && cur.width + w > wrapWidth) {
            // Start a new line with the word, without its leading spaces.
            while (i < end && cps[i] == ' ') ++i;
            out.StartLine();
            w = 0;
            for (size_t k = i; k < end; ++k) w += Advance(font, cps[k], scale);
        }
        out.chars.insert(out.chars.end(), cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end));
        // Fetched again, because StartLine may have moved the line list and left cur dangling.
        Line& target = out.lines.back();
        target.end = out.chars.size();
        target.width += w;
        i = end;
    }
}

}  // namespace

TextBlock LayoutText(const FontAtlas& font, const std::string& text, float pixelSize, float wrapWidth, TextAlign align) {
    TextBlock block;
    LayoutTextInto(font, text, pixelSize, wrapWidth, align, block);
    return block;
}

void LayoutTextInto(const FontAtlas& font, const std::string& text, float pixelSize, float wrapWidth, TextAlign align,
                    TextBlock& block) {
    // Cleared before the early return, so a reused block never shows its previous text.
    block.glyphs.clear();
    block.width = block.height = 0;
    block.lines = 0;
    if (!font.loaded() || pixelSize <= 0) return;
    // Scratch kept between calls: text is laid out many times a frame.
    static thread_local std::vector<uint32_t> codePoints;
    static thread_local Lines broken;
    const float scale = pixelSize / FontAtlas::kBakedPixelHeight;
    DecodeUtf8Into(text, codePoints);
    BreakLines(font, codePoints, scale, wrapWidth, broken);
    const std::vector<Line>& lines = broken.lines;
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // When wrapping, the block is as wide as the box even if the text is narrower: in a box of
    // 200, a line of 80 starts at 120 when right-aligned and at 60 when centred.
    block.width = wrapWidth > 0 ? wrapWidth : widest;
    block.lines = static_cast<int>(lines.size());
    const float lineHeight = font.lineHeight() * scale;
    block.height = lineHeight * static_cast<float>(lines.size());
    float baseline = -font.ascent() * scale;
    for (const Line& l : lines) {
        float x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? block.width - l.width : (block.width - l.width) * 0.5f;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Glyph& g = font.Find(broken.chars[k]);
            // A glyph without area, such as a space, adds no quad but still moves the pen. Glyph y
            // grows downwards from the baseline, so y1 gives the lower edge, and v1 goes with it.
            if (g.x1 > g.x0 && g.y1 > g.y0)
                block.glyphs.push_back({x + g.x0 * scale, baseline - g.y1 * scale, x + g.x1 * scale, baseline - g.y0 * scale,
                                        g.u0, g.v1, g.u1, g.v0});
            x += g.advance * scale;
        }
        baseline -= lineHeight;
    }
}

}  // namespace fi::render
