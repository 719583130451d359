// Short decimal texts read by one exact floating-point operation give strtod's own bits and stop
// where strtod stops; every text the shortcut cannot read exactly is left to strtod.
#include "platform/core/ShortDecimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <type_traits>

namespace fi::testing {
namespace {

// True when the shortcut read the text; then its value's bits and its end must be strtod's.
template <class Real>
bool ReadsAsTheLibraryDoes(const std::string& text) {
    Real value = 0;
    const char* end = nullptr;
    if (!ReadShortDecimal(text.c_str(), value, end)) return false;
    char* libraryEnd = nullptr;
    Real library;
    if constexpr (sizeof(Real) == 8) library = std::strtod(text.c_str(), &libraryEnd);
    else library = std::strtof(text.c_str(), &libraryEnd);
    using Bits = std::conditional_t<sizeof(Real) == 8, uint64_t, uint32_t>;
    EXPECT_EQ(std::bit_cast<Bits>(value), std::bit_cast<Bits>(library))
        << "\"" << text << "\": " << value << " against " << library;
    EXPECT_EQ(end - text.c_str(), libraryEnd - text.c_str()) << "\"" << text << "\" ends elsewhere";
    return true;
}

struct TextCase {
    const char* text;
    bool shortcut;  // read without strtod
};

const TextCase kDoubleCases[] = {
    {"0", true}, {"-0", true}, {"0.0", true}, {"-0.000e5", true}, {"0e99999", true}, {"0e999999", false},
    {"1", true}, {"-1", true}, {"+1", true}, {"0.5", true}, {"-12.25", true}, {".5", true}, {"5.", true},
    {"0.1", true}, {"0.2", true}, {"0.3", true}, {"3.14159", true}, {"0.000123", true}, {"1e22", true},
    {"1e-22", true}, {"1E+5", true}, {"2.5e-3", true}, {"9007199254740992", true}, {"0.02", true},
    {"   \t\n42", true}, {"1.5, 2", true}, {"7]", true}, {"1e", true}, {"1e+", true}, {"1e-x", true},
    {"1.2.3", true}, {"00000000000000000000000001", true}, {"1234567890123456789", false},
    {"9007199254740993", false}, {"1e23", false}, {"1e-23", false}, {"123456789012345678901", false},
    {"0.00000000000000000000000001", false}, {"1e-400", false}, {"1e400", false}, {"0x10", false},
    {"inf", false}, {"-Infinity", false}, {"nan", false}, {"", false}, {".", false}, {"-", false},
    {"e5", false}, {"abc", false},
};

TEST(ShortDecimalTest, ReadsTheShortFormsAndLeavesTheRestToStrtod) {
    for (const TextCase& c : kDoubleCases) EXPECT_EQ(ReadsAsTheLibraryDoes<double>(c.text), c.shortcut) << c.text;
}

TEST(ShortDecimalTest, FloatsTakeTheirOwnLimits) {
    const TextCase cases[] = {{"16777216", true}, {"16777217", false}, {"1e10", true}, {"1e11", false},
                              {"0.1", true},      {"-2.5e-9", true},  {"2.5e-10", false}, {"3.4e38", false}};
    for (const TextCase& c : cases) EXPECT_EQ(ReadsAsTheLibraryDoes<float>(c.text), c.shortcut) << c.text;
}

// Random doubles written as a file writes them: the shortest digits that read back, and all 17.
TEST(ShortDecimalTest, RandomDoublesReadBackAsStrtodReadsThem) {
    std::mt19937_64 random(20261224);
    int shortcuts = 0;
    for (int i = 0; i < 200000; ++i) {
        // Half of them of a size content files hold, half from all the exponents.
        double d = i % 2 ? std::bit_cast<double>(random())
                         : std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 60) - 80);
        if (!std::isfinite(d)) continue;
        char text[64];
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(text, sizeof text, "%.*g", digits, d);
            if (std::strtod(text, nullptr) == d || digits == 17) break;
        }
        shortcuts += ReadsAsTheLibraryDoes<double>(text);
        std::snprintf(text, sizeof text, "%.17g", d);
        ReadsAsTheLibraryDoes<double>(text);
    }
    EXPECT_GT(shortcuts, 10000) << "the shortcut should take the money-sized numbers";
}

// Random short decimals: up to 19 digits, the point anywhere, powers of ten from -30 to 30.
TEST(ShortDecimalTest, RandomShortDecimalsReadAsStrtodReadsThem) {
    std::mt19937 random(7);
    int doubles = 0, floats = 0;
    for (int i = 0; i < 300000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 19);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        doubles += ReadsAsTheLibraryDoes<double>(text);
        floats += ReadsAsTheLibraryDoes<float>(text);
    }
    EXPECT_GT(doubles, 50000);
    EXPECT_GT(floats, 10000);
}

}  // namespace
}  // namespace fi::testing
