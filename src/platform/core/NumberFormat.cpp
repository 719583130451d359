#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace fi {

namespace {

// Writes the decimal digits of `value` so that they end just before `end`; returns where they begin.
char* DigitsBefore(char* end, uint64_t value) {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// The same for a whole number up to 2^128, nineteen digits per 128-bit division: the division is a
// library call (and slow in WebAssembly), so the money texts of every day's sizes never make one.
char* WholeDigitsBefore(char* end, double whole) {
    if (whole < 18446744073709551616.0) return DigitsBefore(end, static_cast<uint64_t>(whole));
    constexpr uint64_t kNineteenDigits = 10'000'000'000'000'000'000ULL;
    auto value = static_cast<unsigned __int128>(whole);
    while (value >= kNineteenDigits) {
        uint64_t low = static_cast<uint64_t>(value % kNineteenDigits);
        value /= kNineteenDigits;
        for (int i = 0; i < 19; ++i, low /= 10) *--end = static_cast<char>('0' + low % 10);
    }
    return DigitsBefore(end, static_cast<uint64_t>(value));
}

/// Writes the value with `decimals` digits after the point (0 or 1).
std::string FormatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // The largest float has 39 digits; then the point, a decimal and the sign.
    char text[48];
    char* const end = text + sizeof text;
    char* first = end;
    bool negative = false;
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude >= 16777216.0) {
        // From 2^24 up every float is a whole number below 2^128, so it is written exactly.
        for (int i = 0; i < decimals; ++i) *--first = '0';
        if (decimals > 0) *--first = '.';
        first = WholeDigitsBefore(first, magnitude);
        negative = value < 0;
    } else {
        // Below 2^24 the float times 10 is exact in a double (24 + 4 bits of mantissa), so rounding that
        // product rounds the float's exact value.
        double scaled = magnitude;
        for (int i = 0; i < decimals; ++i) scaled *= 10.0;
        const double rounded = std::round(scaled);  // half away from zero
        auto units = static_cast<uint64_t>(rounded);
        for (int i = 0; i < decimals; ++i, units /= 10) *--first = static_cast<char>('0' + units % 10);
        if (decimals > 0) *--first = '.';
        first = DigitsBefore(first, units);  // at least the "0" before the point
        negative = value < 0 && rounded != 0.0;
    }
    if (negative) *--first = '-';
    return std::string(first, end);
}

}  // namespace

double FixedUnits(float value, int decimals) {
    if (std::isnan(value)) return value;
    if (std::isinf(value)) return value;
    const double magnitude = std::fabs(static_cast<double>(value));
    double scaled = magnitude;
    for (int i = 0; i < decimals; ++i) scaled *= 10.0;  // exact, as in FormatFixed
    // Below 2^24 the text rounds; from there up it writes the whole number as it is.
    const double units = magnitude >= 16777216.0 ? scaled : std::round(scaled);
    if (units == 0.0) return 0.0;  // written without a sign
    return value < 0 ? -units : units;
}

std::string FormatF0(float value) { return FormatFixed(value, 0); }
std::string FormatF1(float value) { return FormatFixed(value, 1); }

std::string FormatInt(int32_t value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace fi
