#include "platform/core/ShortDecimal.h"

#include <cstdint>

namespace fi {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal text taken apart: its digits as a whole number and the power of ten that scales them.
struct Decimal {
    bool negative = false;
    uint64_t digits = 0;
    int power = 0;
    const char* end = nullptr;
};

// False for anything not made of at most 19 significant digits and an exponent of a few digits.
bool Split(const char* text, Decimal& d) {
    const char* p = text;
    while (IsSpace(*p)) ++p;
    if (*p == '+' || *p == '-') d.negative = *p++ == '-';
    int significant = 0;
    bool anyDigit = false;
    bool afterPoint = false;
    for (;; ++p) {
        if (*p == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(*p)) break;
        anyDigit = true;
        if (afterPoint) --d.power;
        if (significant == 0 && *p == '0') continue;  // leading zeros carry no digit
        if (++significant > 19) return false;
        d.digits = d.digits * 10 + static_cast<uint64_t>(*p - '0');
    }
    if (!anyDigit) return false;  // ".", "", "inf", "nan", or a sign alone
    if (*p == 'x' || *p == 'X') return false;  // "0x..." is hexadecimal to strtod
    d.end = p;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool negativePower = false;
        if (*q == '+' || *q == '-') negativePower = *q++ == '-';
        if (IsDigit(*q)) {  // otherwise the "e" is not part of the number
            int power = 0;
            for (; IsDigit(*q); ++q) {
                if (power > 9999) return false;
                power = power * 10 + (*q - '0');
            }
            d.power += negativePower ? -power : power;
            d.end = q;
        }
    }
    return true;
}

template <class Real, uint64_t kLargestExact, int kLargestPower>
bool Read(const char* text, Real& value, const char*& end) {
    static constexpr Real kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    Decimal d;
    if (!Split(text, d)) return false;
    Real magnitude;
    if (d.digits == 0) {
        magnitude = 0;  // zero at any power
    } else {
        if (d.digits > kLargestExact || d.power > kLargestPower || d.power < -kLargestPower) return false;
        const Real digits = static_cast<Real>(d.digits);
        magnitude = d.power >= 0 ? digits * kPowers[d.power] : digits / kPowers[-d.power];
    }
    value = d.negative ? -magnitude : magnitude;
    end = d.end;
    return true;
}

}  // namespace

bool ReadShortDecimal(const char* text, double& value, const char*& end) {
    return Read<double, (uint64_t{1} << 53), 22>(text, value, end);
}

bool ReadShortDecimal(const char* text, float& value, const char*& end) {
    return Read<float, (uint64_t{1} << 24), 10>(text, value, end);
}

}  // namespace fi
