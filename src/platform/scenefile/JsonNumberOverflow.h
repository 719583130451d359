#pragma once
// The JSON library reports a number too large for a double ("1e400") as an out_of_range error, not as a
// parse error, so readers that catch only parse errors would let it escape and end the program. Every
// reader of content, settings and scripts turns it into its usual "malformed JSON" message with this.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fi {

/// "FILE:LINE:COLUMN: malformed JSON: the number 1e400 is too large" for the first place the number
/// written in the message appears in `text` (just "FILE: malformed JSON: ..." when it cannot be found).
std::string JsonNumberOverflowMessage(std::string_view text, const std::string& fileName,
                                      const nlohmann::json::out_of_range& error);

}  // namespace fi
