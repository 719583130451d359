#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace fi::testing {
namespace {

struct FormatCase {
    float value;
    const char* f0;
    const char* f1;
};

// Expected texts follow the float's exact value rounded half away from zero.
const FormatCase kCases[] = {
    {0.0f, "0", "0.0"},
    {-0.0f, "0", "0.0"},
    {0.5f, "1", "0.5"},
    {1.5f, "2", "1.5"},
    {2.5f, "3", "2.5"},
    {-0.5f, "-1", "-0.5"},
    {-2.5f, "-3", "-2.5"},
    {0.49999997f, "0", "0.5"},
    {-0.4f, "0", "-0.4"},
    {-0.04f, "0", "0.0"},
    {-0.05f, "0", "-0.1"},  // -0.0500000007...
    {0.25f, "0", "0.3"},    // an exact tie
    {1.25f, "1", "1.3"},
    {1.45f, "1", "1.5"},  // 1.45000004768...
    {0.35f, "0", "0.3"},  // 0.34999999403...
    {0.15f, "0", "0.2"},  // 0.15000000596...
    {999.95f, "1000", "1000.0"},  // 999.95001220...
    {123456.7f, "123457", "123456.7"},
    {1234567.0f, "1234567", "1234567.0"},
    {8388607.5f, "8388608", "8388607.5"},  // the largest float with a fraction
    {16777215.0f, "16777215", "16777215.0"},
    {16777216.0f, "16777216", "16777216.0"},
    {-1e10f, "-10000000000", "-10000000000.0"},
    {1e-45f, "0", "0.0"},
    {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440",
     "340282346638528859811704183484516925440.0"},
    {-std::numeric_limits<float>::max(), "-340282346638528859811704183484516925440",
     "-340282346638528859811704183484516925440.0"},
    {std::numeric_limits<float>::infinity(), "Infinity", "Infinity"},
    {-std::numeric_limits<float>::infinity(), "-Infinity", "-Infinity"},
    {std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN"},
};

TEST(NumberFormatTest, FixedFormsRoundTheExactValueHalfAwayFromZero) {
    for (const FormatCase& c : kCases) {
        EXPECT_EQ(FormatF0(c.value), c.f0) << "F0 of " << c.value;
        EXPECT_EQ(FormatF1(c.value), c.f1) << "F1 of " << c.value;
    }
}

TEST(NumberFormatTest, IntegersArePlainDecimal) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(1234567), "1234567");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatInt(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(FormatInt(std::numeric_limits<int32_t>::max()), "2147483647");
}

/// A C++ locale with a comma for the decimal point and dots for grouping, as in much of Europe.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

void ExpectPointFormats() {
    EXPECT_EQ(FormatF1(1234.5f), "1234.5");
    EXPECT_EQ(FormatF0(1234567.0f), "1234567");
    EXPECT_EQ(FormatInt(1234567), "1234567");
}

TEST(NumberFormatTest, TextsIgnoreTheCppGlobalLocale) {
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    ExpectPointFormats();
    std::locale::global(previous);
}

TEST(NumberFormatTest, TextsIgnoreTheProcessLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    ExpectPointFormats();
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace fi::testing
