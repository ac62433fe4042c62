#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/base64.h"

namespace engine {
namespace {

TEST(Base64Test, RfcVectorsEncodeAndDecodeToTheirExactLength) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64::Encode(plain), encoded);
    auto decoded = Base64::DecodeToString(encoded);
    ASSERT_TRUE(decoded.ok()) << encoded << ": " << decoded.error().message;
    EXPECT_EQ(decoded.value(), plain) << encoded;
  }
  // Zero bytes at the end survive: the padding is not counted as data.
  const std::vector<std::uint8_t> bytes = {0x00, 0xFF, 0x00, 0x10, 0x00};
  auto decoded = Base64::Decode(Base64::Encode(bytes));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value(), bytes);
}

TEST(Base64Test, MalformedTextFails) {
  const char* bad[] = {
      "Zm9",       // length not a multiple of 4
      "Zm9vY",     // the same
      "Zm9v!A==",  // outside the alphabet
      "Zm9v YmFy",  // white space is not skipped
      "Zm9\nv",    // nor line breaks
      "Zm=v",      // padding inside
      "=Zm9",      // padding first
      "Z===",      // too much padding
      "====",
      "Zm9-",      // the URL alphabet is not this one
  };
  for (const char* text : bad) EXPECT_FALSE(Base64::Decode(text).ok()) << text;
}

}  // namespace
}  // namespace engine
