/*
 * Parses command line text into numbers with std::from_chars and writes the caller's variable only
 * on success. from_chars skips no spaces and takes no plus sign, and the check that it stopped at
 * the end refuses trailing text, such as the "h" of "24h".
 */
#include "ProgramArguments.h"

#include <charconv>
#include <cmath>

namespace fi {

bool ReadNumberArgument(const std::string& text, double min, double max, double& out) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(value)) return false;
    // Negating the whole range test makes a NaN bound refuse every value, since a comparison with
    // NaN is false.
    if (!(value >= min && value <= max)) return false;
    out = value;
    return true;
}

bool ReadWholeArgument(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

bool ReadSeedArgument(const std::string& text, uint64_t& out) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
    // to a huge seed.
    auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return false;
    out = value;
    return true;
}

}  // namespace fi
