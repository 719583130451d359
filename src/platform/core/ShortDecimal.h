#pragma once
// Decimal number texts read exactly with one floating-point operation, where that is possible.

namespace fi {

/// Reads a number the way strtod reads it in the "C" locale (spaces before it, a sign, digits with one
/// point, an exponent), when the text has at most 19 significant digits whose value is at most 2^53
/// and a power of ten of at most 22 either way: the digits and the power are then both exact doubles,
/// and one multiplication or division rounds their quotient or product correctly. Sets `value` and
/// `end` (just past the number) and returns true; returns false and sets nothing for every other text
/// (more digits, larger powers, hexadecimal, infinity, not-a-number, no number at all), which strtod
/// itself then has to read. A library's strtod that works in software 128-bit arithmetic (as
/// WebAssembly's does) is slow at the short numbers content files are made of.
bool ReadShortDecimal(const char* text, double& value, const char*& end);

/// The same for strtof: at most 2^24 and a power of ten of at most 10, in float arithmetic.
bool ReadShortDecimal(const char* text, float& value, const char*& end);

}  // namespace fi
