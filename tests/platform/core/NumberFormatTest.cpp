#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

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

// The fixed form worked out another way: the C library writes the float's exact decimal expansion
// (every float has a finite one, at most 39 digits before the point and 149 after), which is then
// rounded half away from zero by hand.
std::string RoundedExactly(float value, int decimals) {
    char exact[256];
    std::snprintf(exact, sizeof exact, "%.160f", std::fabs(static_cast<double>(value)));
    std::string digits(exact);
    const size_t point = digits.find('.');
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, static_cast<size_t>(decimals));
    if (digits[point + 1 + static_cast<size_t>(decimals)] >= '5') {
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    if (decimals > 0) kept.insert(kept.end() - decimals, '.');
    return (value < 0 && !zero ? "-" : "") + kept;
}

TEST(NumberFormatTest, FixedFormsAgreeWithTheExactDecimalExpansion) {
    std::vector<float> values;
    // Every bit pattern is as likely: all the exponents, the whole numbers from 2^24 to 2^128 among them.
    std::mt19937 random(20261224);
    while (values.size() < 200000) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) values.push_back(f);
    }
    // Money amounts: the halves, quarters and tenths near the texts' rounding points, either sign.
    for (int i = -40000; i <= 40000; ++i) {
        values.push_back(static_cast<float>(i) / 8.0f);
        values.push_back(static_cast<float>(i) / 10.0f);
        values.push_back(static_cast<float>(i) * 1000.5f);
    }
    // Either side of where the digits stop fitting 64 bits, and of 2^24.
    for (float edge : {18446744073709551616.0f, 10000000000000000000.0f, 16777216.0f}) {
        float below = edge, above = edge;
        for (int i = 0; i < 200; ++i) {
            values.push_back(below = std::nextafter(below, 0.0f));
            values.push_back(above = std::nextafter(above, std::numeric_limits<float>::max()));
        }
    }
    int wrong = 0;
    for (float v : values) {
        for (int decimals : {0, 1}) {
            const std::string got = decimals == 0 ? FormatF0(v) : FormatF1(v);
            const std::string want = RoundedExactly(v, decimals);
            if (got != want && ++wrong <= 10)
                ADD_FAILURE() << "F" << decimals << " of " << std::hexfloat << v << ": " << got << ", not " << want;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A label that skips formatting while the units stay the same must still show what FormatF0/F1 would:
// equal units exactly when the texts are equal, for neighbours either side of every rounding point.
TEST(NumberFormatTest, FixedUnitsAreEqualExactlyWhenTheTextsAre) {
    std::vector<float> values;
    for (const FormatCase& c : kCases) values.push_back(c.value);
    for (int i = -4000; i <= 4000; ++i) {
        const float point = static_cast<float>(i) / 20.0f;  // the halves of the last digit of F1, and of F0
        values.push_back(std::nextafter(point, -std::numeric_limits<float>::infinity()));
        values.push_back(point);
        values.push_back(std::nextafter(point, std::numeric_limits<float>::infinity()));
    }
    for (float edge : {16777216.0f, 8388608.0f}) {  // where the floats stop having fractions
        float below = edge, above = edge;
        for (int i = 0; i < 50; ++i) {
            values.push_back(below = std::nextafter(below, 0.0f));
            values.push_back(above = std::nextafter(above, std::numeric_limits<float>::max()));
        }
    }
    for (int decimals : {0, 1}) {
        auto text = [decimals](float v) { return decimals == 0 ? FormatF0(v) : FormatF1(v); };
        int wrong = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            // Every pair among the listed cases, and each value against its neighbours in the list.
            const size_t last = i < std::size(kCases) ? std::size(kCases) : std::min(values.size(), i + 4);
            for (size_t j = i + 1; j < last; ++j) {
                const float a = values[i], b = values[j];
                const bool sameText = text(a) == text(b);
                const bool sameUnits = FixedUnits(a, decimals) == FixedUnits(b, decimals);
                if (sameText != sameUnits && ++wrong <= 10)
                    ADD_FAILURE() << "F" << decimals << " of " << std::hexfloat << a << " and " << b << ": texts "
                                  << text(a) << ", " << text(b) << " but units " << FixedUnits(a, decimals)
                                  << ", " << FixedUnits(b, decimals);
            }
        }
        EXPECT_EQ(wrong, 0) << "F" << decimals;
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
