// Text decoding and layout with the game's font.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/TextLayout.h"

namespace fi::testing {
using namespace fi::render;
namespace {

// Feeds raw bytes to the UTF-8 decoder and short strings to the layout, then checks code points,
// line counts and glyph boxes. The decoder cases are a table of input and expected code points run
// through one parameterized test. The layout tests share a font that is loaded once for the suite,
// and they compare measurements of one text with another, so no pixel size of the font is written
// down.
struct Utf8Case {
    const char* name;
    std::string text;
    std::vector<uint32_t> expected;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesTheCodePointsAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8(GetParam().text), GetParam().expected);
}

// A broken sequence gives one 0xFFFD for each bad byte, not one for the whole sequence:
// "x\xE2\x82" has two bytes of a three-byte character and yields two. The literal "a\x80" "b" is
// split because a hex escape would otherwise take the b as a further digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Decoding,
    ::testing::Values(Utf8Case{"ascii", "1.5K", {'1', '.', '5', 'K'}},
                      Utf8Case{"times_sign", "\xC3\x97", {0xD7}},
                      Utf8Case{"cyrillic", "\xD0\x93\xD0\xBE", {0x413, 0x43E}},
                      Utf8Case{"three_bytes", "\xE2\x82\xAC", {0x20AC}},
                      Utf8Case{"lone_continuation", "a\x80" "b", {'a', 0xFFFD, 'b'}},
                      Utf8Case{"cut_short", "x\xE2\x82", {'x', 0xFFFD, 0xFFFD}},
                      Utf8Case{"bad_lead", "\xFF", {0xFFFD}}),
    [](const auto& info) { return std::string(info.param.name); });

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // A failed load is only recorded here; SetUp asserts on it, so each test fails with the
        // reason before it touches the font.
        loaded_ = font_.LoadFile(FontAtlas::kDefaultFontPath, error);
        error_ = error;
    }
    void SetUp() override { ASSERT_TRUE(loaded_) << error_ << " (the game's font comes from fonts-dejavu-core)"; }
    static FontAtlas font_;
    static bool loaded_;
    static std::string error_;
};
FontAtlas TextLayoutTest::font_;
bool TextLayoutTest::loaded_ = false;
std::string TextLayoutTest::error_;

TEST_F(TextLayoutTest, TheAtlasHoldsTheGamesLettersAndAMissingOneShowsAsQuestionMark) {
    for (uint32_t cp : {uint32_t('A'), uint32_t('0'), uint32_t('K'), 0xD7u, 0x416u}) EXPECT_TRUE(font_.Has(cp)) << cp;
    EXPECT_FALSE(font_.Has(0x4E00));
    EXPECT_EQ(font_.Find(0x4E00).advance, font_.Find('?').advance);
}

TEST_F(TextLayoutTest, WrapsBetweenWordsToTheGivenWidth) {
    TextBlock one = LayoutText(font_, "Upgrade speed", 40, 0, TextAlign::Left);
    EXPECT_EQ(one.lines, 1);
    // A limit of 70% of the one-line width is too narrow for both words but wide enough for
    // either. The 0 passed above sets no limit.
    TextBlock wrapped = LayoutText(font_, "Upgrade speed", 40, one.width * 0.7f, TextAlign::Left);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_NEAR(wrapped.height, 2 * one.height, 1e-3);
    for (const PlacedGlyph& g : wrapped.glyphs) EXPECT_LE(g.x1, one.width * 0.7f + 1);
    // A single word longer than the width stays on its line rather than vanish.
    TextBlock longWord = LayoutText(font_, "Supercalifragilistic", 40, 20, TextAlign::Left);
    EXPECT_EQ(longWord.lines, 1);
    EXPECT_FALSE(longWord.glyphs.empty());
}

TEST_F(TextLayoutTest, AlignmentPlacesEachLineInsideTheBlock) {
    const float width = 600;
    auto extent = [](const TextBlock& b) {
        // The bounds start inside out, so the first glyph replaces both.
        float lo = 1e9f, hi = -1e9f;
        for (const PlacedGlyph& g : b.glyphs) lo = std::min(lo, g.x0), hi = std::max(hi, g.x1);
        return std::pair{lo, hi};
    };
    auto [l0, l1] = extent(LayoutText(font_, "Money", 48, width, TextAlign::Left));
    auto [c0, c1] = extent(LayoutText(font_, "Money", 48, width, TextAlign::Center));
    auto [r0, r1] = extent(LayoutText(font_, "Money", 48, width, TextAlign::Right));
    EXPECT_LT(l0, 10);
    EXPECT_GT(r1, width - 10);
    EXPECT_NEAR((c0 + c1) / 2, width / 2, 10);
    // Alignment may shift the line but must not change its extent.
    EXPECT_NEAR(l1 - l0, r1 - r0, 1e-3);
}

TEST_F(TextLayoutTest, NewlinesStartLinesAndSizeScalesTheText) {
    TextBlock two = LayoutText(font_, "Lvl 2\n100", 30, 0, TextAlign::Center);
    EXPECT_EQ(two.lines, 2);
    TextBlock small = LayoutText(font_, "100", 20, 0, TextAlign::Left);
    TextBlock large = LayoutText(font_, "100", 60, 0, TextAlign::Left);
    // Size 60 is three times size 20, so the width must be three times as large, within 1%.
    EXPECT_NEAR(large.width, 3 * small.width, 0.01f * large.width);
    // The block's top is at y = 0 and half a unit is allowed for rounding.
    for (const PlacedGlyph& g : large.glyphs) EXPECT_LE(g.y1, 0.5f);  // below the block's top
}

}  // namespace
}  // namespace fi::testing
