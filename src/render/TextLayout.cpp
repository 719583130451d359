#include "render/TextLayout.h"

#include <algorithm>

namespace fi::render {

TextAlign TextAlignFromName(const std::string& name) {
    if (name == "left") return TextAlign::Left;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Center;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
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
    return out;
}

namespace {

struct Line {
    std::vector<uint32_t> chars;
    float width = 0;
};

float Advance(const FontAtlas& font, uint32_t cp, float scale) { return font.Find(cp).advance * scale; }

std::vector<Line> BreakLines(const FontAtlas& font, const std::vector<uint32_t>& cps, float scale, float wrapWidth) {
    std::vector<Line> lines(1);
    size_t i = 0;
    while (i <= cps.size()) {
        if (i == cps.size()) break;
        if (cps[i] == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        size_t end = i;
        while (end < cps.size() && cps[end] == ' ') ++end;
        while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') ++end;
        float w = 0;
        for (size_t k = i; k < end; ++k) w += Advance(font, cps[k], scale);
        Line& cur = lines.back();
        if (wrapWidth > 0 && !cur.chars.empty() && cur.width + w > wrapWidth) {
            // Start a new line with the word, without its leading spaces.
            while (i < end && cps[i] == ' ') ++i;
            lines.emplace_back();
            w = 0;
            for (size_t k = i; k < end; ++k) w += Advance(font, cps[k], scale);
        }
        Line& target = lines.back();
        target.chars.insert(target.chars.end(), cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end));
        target.width += w;
        i = end;
    }
    return lines;
}

}  // namespace

TextBlock LayoutText(const FontAtlas& font, const std::string& text, float pixelSize, float wrapWidth, TextAlign align) {
    TextBlock block;
    if (!font.loaded() || pixelSize <= 0) return block;
    const float scale = pixelSize / FontAtlas::kBakedPixelHeight;
    std::vector<Line> lines = BreakLines(font, DecodeUtf8(text), scale, wrapWidth);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    block.width = wrapWidth > 0 ? wrapWidth : widest;
    block.lines = static_cast<int>(lines.size());
    const float lineHeight = font.lineHeight() * scale;
    block.height = lineHeight * static_cast<float>(lines.size());
    float baseline = -font.ascent() * scale;
    for (const Line& l : lines) {
        float x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? block.width - l.width : (block.width - l.width) * 0.5f;
        for (uint32_t cp : l.chars) {
            const Glyph& g = font.Find(cp);
            if (g.x1 > g.x0 && g.y1 > g.y0)
                block.glyphs.push_back({x + g.x0 * scale, baseline - g.y1 * scale, x + g.x1 * scale, baseline - g.y0 * scale,
                                        g.u0, g.v1, g.u1, g.v0});
            x += g.advance * scale;
        }
        baseline -= lineHeight;
    }
    return block;
}

}  // namespace fi::render
