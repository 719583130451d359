// The browser game packs the font cut down by scripts/subset-font.sh. Every character the text atlas
// bakes must come out of the cut-down font exactly as out of the whole one: the same atlas pixels, the
// same glyph boxes and advances, the same line metrics. A range added to the atlas but not to the cut
// (or a table the atlas reads dropped by it) shows here as a difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "render/FontAtlas.h"

namespace fi::testing {
using namespace fi::render;
namespace {

TEST(FontSubset, CutDownFontBakesTheSameAtlasAsTheWholeFont) {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("freight-font-subset-" + std::to_string(::getpid()) + ".ttf");
    const std::string command = "bash " FREIGHT_SOURCE_DIR "/scripts/subset-font.sh '" +
                                out.string() + "' " + FontAtlas::kDefaultFontPath;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_LT(std::filesystem::file_size(out), std::filesystem::file_size(FontAtlas::kDefaultFontPath) / 10)
        << "the cut-down font is not much smaller";

    FontAtlas whole, cut;
    std::string error;
    ASSERT_TRUE(whole.LoadFile(FontAtlas::kDefaultFontPath, error)) << error;
    ASSERT_TRUE(cut.LoadFile(out.string(), error)) << error;
    std::filesystem::remove(out);

    EXPECT_FLOAT_EQ(cut.ascent(), whole.ascent());
    EXPECT_FLOAT_EQ(cut.lineHeight(), whole.lineHeight());
    int compared = 0;
    for (uint32_t cp = 0; cp < 0x500; ++cp) {
        ASSERT_EQ(cut.Has(cp), whole.Has(cp)) << "code point " << cp;
        if (!whole.Has(cp)) continue;
        const Glyph& a = whole.Find(cp);
        const Glyph& b = cut.Find(cp);
        EXPECT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.u0 == b.u0 && a.v0 == b.v0 &&
                    a.advance == b.advance)
            << "code point " << cp;
        ++compared;
    }
    EXPECT_GE(compared, 280) << "ASCII, Latin-1 and Cyrillic letters";
    EXPECT_TRUE(cut.pixels() == whole.pixels()) << "the atlas pixels differ";
}

}  // namespace
}  // namespace fi::testing
