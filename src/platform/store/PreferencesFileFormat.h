#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/store/PreferencesStore.h"

namespace fi {

/// The text format of a preferences file. It checks itself, so a truncated or damaged file is found:
///
///   FREIGHT-ISLES-PREFERENCES 1
///   s "ConnectCount_A_0" "City%201"
///   f "Money" 4479e000 999.5          (exact bit pattern, then a readable value that is not read back)
///   i "Obuch" 1
///   end 3 <8 hex digits>              (number of entries, CRC-32 of every byte before this line)
///
/// Keys and texts are quoted; every byte outside '!'..'~', and '%' and '"', is written as %XX.
class PreferencesFileFormat {
public:
    static constexpr std::string_view kHeader = "FREIGHT-ISLES-PREFERENCES 1";

    struct ParseResult {
        bool ok = false;
        std::string error;  ///< what is wrong and on which line, when !ok
        std::map<std::string, PreferenceValue> values;
    };

    static std::string Encode(const std::map<std::string, PreferenceValue>& values);
    /// Encode() into `out`, reusing its memory: a store saved every half minute allocates nothing.
    static void EncodeInto(const std::map<std::string, PreferenceValue>& values, std::string& out);

    /// The pieces of Encode(), for a writer that keeps the text between saves (PreferencesFileImage):
    /// one entry's line, newline included, and the end line for `count` entries whose lines, with the
    /// header before them, give `crc`.
    static void AppendEntryLine(std::string& out, const std::string& key, const PreferenceValue& value);
    static void AppendEndLine(std::string& out, size_t count, uint32_t crc);
    static ParseResult Parse(std::string_view bytes);

    static std::string Escape(std::string_view bytes);
    /// False when the text is not a well-formed escaped token.
    static bool Unescape(std::string_view text, std::string& bytes);
};

}  // namespace fi
