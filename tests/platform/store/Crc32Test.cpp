// The store file's checksum: the usual CRC-32 (the one zip uses), whatever the length and alignment
// of the bytes, since the fast loops read 64 or eight bytes a round and the rest one by one.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/Crc32.h"

namespace fi::testing {
namespace {

// Bit by bit, straight from the polynomial.
uint32_t ReferenceCrc32(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

TEST(Crc32Test, KnownValues) {
    EXPECT_EQ(Crc32(""), 0x00000000u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crc32Test, EveryLengthAndStartMatchesTheBitwiseSum) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 131 + 7 + i / 256) & 0xFF);
    for (size_t start = 0; start < 9; ++start)
        for (size_t length = 0; start + length <= bytes.size(); length += 1 + length / 8) {
            const std::string_view part = std::string_view(bytes).substr(start, length);
            ASSERT_EQ(Crc32(part), ReferenceCrc32(part)) << "start " << start << ", length " << length;
        }
}

}  // namespace
}  // namespace fi::testing
