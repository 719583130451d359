/*
 * Bakes a TrueType font into one single-channel bitmap and keeps each glyph's box, texture
 * coordinates and advance by code point. LoadFile reads the bytes and passes them to LoadMemory,
 * which packs the glyphs, fills the table and stores the pixels near the end. Since loaded() tests
 * those pixels, a first load that fails still reports not loaded.
 */
#include "render/FontAtlas.h"

#include <fstream>
#include <iterator>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace fi::render {

namespace {

// A run of consecutive code points: {32, 95} covers 32 to 126.
struct CodeRange {
    int first;
    int count;
};
// Printable ASCII, Latin-1 (× for close controls, accented letters), Cyrillic.
constexpr CodeRange kRanges[] = {{32, 95}, {160, 96}, {0x400, 0x60}};
constexpr int kAtlasSize = 1024;

}  // namespace

bool FontAtlas::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font " + path + ": cannot be opened (install fonts-dejavu-core)";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadMemory(bytes, path, error);
}

bool FontAtlas::LoadMemory(const std::vector<uint8_t>& ttf, const std::string& name, std::string& error) {
    stbtt_fontinfo info;
    // The empty test must come first, because stb reads the header through a bare pointer with no
    // length.
    if (ttf.empty() || stbtt_GetNumberOfFonts(ttf.data()) < 1 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "font " + name + ": not a TrueType font";
        return false;
    }
    std::vector<uint8_t> bitmap(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows. The 2 texels of padding keep linear filtering from
    // picking up neighbouring glyphs.
    if (!stbtt_PackBegin(&pack, bitmap.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
        error = "font " + name + ": cannot start packing the atlas";
        return false;
    }
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const CodeRange& r : kRanges) packed.emplace_back(static_cast<size_t>(r.count));
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range pr{};
        pr.font_size = kBakedPixelHeight;
        pr.first_unicode_codepoint_in_range = kRanges[i].first;
        pr.num_chars = kRanges[i].count;
        // stb writes its results through this pointer, so the arrays in packed must stay alive and
        // unresized until packing ends.
        pr.chardata_for_range = packed[i].data();
        ranges.push_back(pr);
    }
    // A glyph that does not fit is left empty by stb; the rest still pack.
    stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);

    glyphs_.clear();
    const float inv = 1.0f / kAtlasSize;
    for (size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            int cp = kRanges[i].first + k;
            // A code point the font lacks gets no entry, so Has returns false and Find falls back
            // to missing_.
            if (!stbtt_FindGlyphIndex(&info, cp)) continue;
            const stbtt_packedchar& pc = packed[i][static_cast<size_t>(k)];
            Glyph g;
            g.x0 = pc.xoff, g.y0 = pc.yoff, g.x1 = pc.xoff2, g.y1 = pc.yoff2;
            // Texel positions become fractions of the atlas: 512 gives 0.5.
            g.u0 = pc.x0 * inv, g.v0 = pc.y0 * inv, g.u1 = pc.x1 * inv, g.v1 = pc.y1 * inv;
            g.advance = pc.xadvance;
            glyphs_[static_cast<uint32_t>(cp)] = g;
        }
    // Tested before the lookup below, since operator[] would insert a blank glyph for a missing
    // key.
    if (!glyphs_.count('?')) {
        error = "font " + name + ": has no '?' glyph";
        return false;
    }
    missing_ = glyphs_['?'];

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);
    ascent_ = static_cast<float>(ascent) * scale;
    // Descent is normally negative, so subtracting it adds the depth below the baseline. With no
    // gap, the result equals the baked 56 pixels.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;

    // The last texel is kept white for solid shapes.
    bitmap[bitmap.size() - 1] = 255;
    // Points at the texel's centre, 1023.5 / 1024, where linear filtering takes nothing from its
    // neighbours.
    whiteU_ = (kAtlasSize - 0.5f) * inv;
    whiteV_ = (kAtlasSize - 0.5f) * inv;
    pixels_ = std::move(bitmap);
    width_ = height_ = kAtlasSize;
    return true;
}

const Glyph& FontAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it != glyphs_.end() ? it->second : missing_;
}

}  // namespace fi::render
