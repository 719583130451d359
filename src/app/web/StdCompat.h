#pragma once
// What Emscripten 3.1.6's C++ library lacks of C++20 and the game uses. The web build includes this
// header ahead of every file (scripts/web-build.sh).
// std::bit_cast (the store's exact float bits).
// <charconv> has the integer conversions but none for floating point; these make the game's number
// texts, dumps and store files come out as on the desktop:
//  - to_chars(float): the shortest digits that read back as the same float, in fixed or
//    scientific form, whichever is shorter (fixed on a tie), as the standard asks;
//  - to_chars(float, general, precision): as printf's %.*g;
//  - from_chars(double / float): decimal text as strtod reads it, but without the leading spaces,
//    plus sign and hexadecimal form that from_chars refuses.
#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

namespace fi::charconv_compat {

inline std::to_chars_result Copy(char* first, char* last, const char* text, size_t length) {
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

// The shortest round-trip digits of a finite, nonzero value: "d.ddd" digits without the point, and
// the decimal exponent of the first digit.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    char buf[64];
    const int maxDigits = sizeof(T) == 4 ? 9 : 17;
    for (int precision = 1; precision <= maxDigits; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        T back = sizeof(T) == 4 ? static_cast<T>(std::strtof(buf, nullptr)) : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value || precision == maxDigits) break;
    }
    // buf is "-d.ddde±XX".
    const char* p = buf;
    if (*p == '-') ++p;
    digits.clear();
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename T>
std::to_chars_result Shortest(char* first, char* last, T value) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return Copy(first, last, (sign + "0").data(), sign.size() + 1);
    std::string digits;
    int e = 0;
    ShortestDigits(value, digits, e);
    const int n = static_cast<int>(digits.size());
    std::string scientific = sign + digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp[8];
    std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    scientific += exp;
    std::string fixed = sign;
    if (e < 0) fixed += "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
    else if (e + 1 >= n) fixed += digits + std::string(static_cast<size_t>(e + 1 - n), '0');
    else fixed += digits.substr(0, static_cast<size_t>(e + 1)) + "." + digits.substr(static_cast<size_t>(e + 1));
    const std::string& pick = fixed.size() <= scientific.size() ? fixed : scientific;
    return Copy(first, last, pick.data(), pick.size());
}

template <typename T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;
        return {p + 1, std::errc()};  // "0x…" reads as the number 0 followed by text
    }
    std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (sizeof(T) == 4) {
        errno = 0;
        const float f = std::strtof(text.c_str(), &end);
        if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
        value = static_cast<T>(f);
        return {stop, std::errc()};
    }
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(read);
    return {stop, std::errc()};
}

}  // namespace fi::charconv_compat

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return fi::charconv_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return fi::charconv_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    const char* pattern = format == chars_format::fixed ? "%.*f" : format == chars_format::scientific ? "%.*e" : "%.*g";
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, pattern, precision, static_cast<double>(value));
    if (n < 0 || n >= static_cast<int>(sizeof buf)) return {last, errc::value_too_large};
    return fi::charconv_compat::Copy(first, last, buf, static_cast<size_t>(n));
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return fi::charconv_compat::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return fi::charconv_compat::Parse(first, last, value);
}

}  // namespace std
#endif
