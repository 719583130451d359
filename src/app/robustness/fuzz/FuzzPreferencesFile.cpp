// Fuzz target: the preferences file reader. Whatever the bytes, reading returns (no crash, no undefined
// behaviour), and whatever it accepts survives being written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <bit>
#include <string_view>
#include <variant>

#include "platform/store/PreferencesFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fi::PreferencesFileFormat;
    PreferencesFileFormat::ParseResult parsed =
        PreferencesFileFormat::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok) return 0;
    PreferencesFileFormat::ParseResult again = PreferencesFileFormat::Parse(PreferencesFileFormat::Encode(parsed.values));
    if (!again.ok || again.values.size() != parsed.values.size()) std::abort();
    for (const auto& [key, value] : parsed.values) {
        auto it = again.values.find(key);
        if (it == again.values.end() || it->second.index() != value.index()) std::abort();
        // Floats compare by bit pattern: a NaN must come back as the same NaN.
        if (auto* f = std::get_if<float>(&value)) {
            if (std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(std::get<float>(it->second))) std::abort();
        } else if (it->second != value) {
            std::abort();
        }
    }
    return 0;
}
