#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace fi {

namespace {

std::string DigitsOf(unsigned __int128 value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

/// Writes the value with `decimals` digits after the point (0 or 1).
std::string FormatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    std::string digits;
    bool negative = false;
    if (std::fabs(value) >= 16777216.0f) {
        // From 2^24 up every float is a whole number below 2^128, so it is written exactly.
        digits = DigitsOf(static_cast<unsigned __int128>(std::fabs(static_cast<double>(value))));
        digits.append(static_cast<size_t>(decimals), '0');
        negative = value < 0;
    } else {
        // Below 2^24 the float times 10 is exact in a double (24 + 4 bits of mantissa), so rounding that
        // product rounds the float's exact value.
        double scaled = std::fabs(static_cast<double>(value));
        for (int i = 0; i < decimals; ++i) scaled *= 10.0;
        double rounded = std::round(scaled);  // half away from zero
        digits = DigitsOf(static_cast<unsigned __int128>(rounded));
        negative = value < 0 && rounded != 0.0;
    }
    while (static_cast<int>(digits.size()) <= decimals) digits.insert(digits.begin(), '0');
    if (decimals > 0) digits.insert(digits.end() - decimals, '.');
    return negative ? "-" + digits : digits;
}

}  // namespace

std::string FormatF0(float value) { return FormatFixed(value, 0); }
std::string FormatF1(float value) { return FormatFixed(value, 1); }

std::string FormatInt(int32_t value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace fi
