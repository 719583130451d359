#pragma once

#include <cstdint>
#include <string>

namespace fi {

/// Number texts as the game shows them, the same in every locale: "." as decimal point, no grouping.
///
/// The F0/F1 forms round the exact value of the float half away from zero at the last shown digit
/// (0.5 -> "1", 2.5 -> "3", 0.25 -> "0.3", while 1.45f, which is 1.45000004768..., gives "1.5").
/// A value that rounds to zero is written without a sign ("0", "0.0"), never "-0". Not-a-number and the
/// infinities are written "NaN", "Infinity" and "-Infinity".
std::string FormatF0(float value);
std::string FormatF1(float value);
std::string FormatInt(int32_t value);

/// The number FormatF0 (`decimals` 0) or FormatF1 (1) writes for `value`, counted in its last digit
/// (2.25f with one decimal: 23, -0.04f: 0), signed. Equal results mean equal texts, so a label can skip
/// formatting while the result stays the same; not-a-number gives NaN, which equals nothing.
double FixedUnits(float value, int decimals);

}  // namespace fi
