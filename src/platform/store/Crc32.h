#pragma once

#include <cstdint>
#include <string_view>

namespace fi {

/// CRC-32 (IEEE 802.3, the one zip and PNG use) of a byte string; checks files for damage.
uint32_t Crc32(std::string_view bytes);

}  // namespace fi
