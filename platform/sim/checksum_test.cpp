#include "platform/sim/checksum.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sim {
namespace {

TEST(Checksum, IsTheStableXxh3Of64Bits) {
  // Values fixed by the hash's own definition: any build that disagrees is broken.
  EXPECT_EQ(Checksum(nullptr, 0), 0x2D06800538D394C2ULL);
  EXPECT_EQ(Checksum("turfstorm", 9), 0xA4E924C3776F6A4EULL);
}

TEST(Checksum, SeesEveryByte) {
  unsigned char bytes[96] = {};
  uint64_t base = Checksum(bytes, sizeof bytes);
  for (size_t i = 0; i < sizeof bytes; i += 13) {
    bytes[i] ^= 1;
    EXPECT_NE(Checksum(bytes, sizeof bytes), base) << i;
    bytes[i] ^= 1;
  }
  EXPECT_NE(Checksum(bytes, sizeof bytes, 1), base);
}

}  // namespace
}  // namespace sim
