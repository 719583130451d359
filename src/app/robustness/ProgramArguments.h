#pragma once
// Numbers given on the command line of the robustness programs, read whole and checked against their
// range, so a mistyped value is refused with a message instead of ending the program or running a test
// of nothing ("--hours nan" would play no frame and pass).
#include <cstdint>
#include <string>

namespace fi {

/// A finite decimal number from `min` to `max`, the whole text; false otherwise.
bool ReadNumberArgument(const std::string& text, double min, double max, double& out);
/// A whole number from `min` to `max`, the whole text, no sign for unsigned; false otherwise.
bool ReadWholeArgument(const std::string& text, int64_t min, int64_t max, int64_t& out);
bool ReadSeedArgument(const std::string& text, uint64_t& out);

}  // namespace fi
