/*
 * Tests that ReadJwt recovers what JwtSigningInput and JoinJwt put together, and that it names the
 * part that is wrong in a malformed token.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/base64.h"
#include "platform/engine/jwt.h"

namespace engine {
namespace {

TEST(JwtTest, ReadsBackWhatWasJoined) {
  nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  nlohmann::json payload = {{"sub", "user-1"}, {"exp", 2000}};
  std::string input = JwtSigningInput(header, payload);
  // The length is given because the first byte is zero, which would end a plain C string at once.
  // The bytes also show that a signature need not be text.
  std::string signature("\x00\xff\x10sig", 6);
  auto jwt = ReadJwt(JoinJwt(input, signature));
  ASSERT_TRUE(jwt.ok()) << jwt.error().message;
  EXPECT_EQ(jwt->header, header);
  EXPECT_EQ(jwt->payload, payload);
  EXPECT_EQ(jwt->signingInput, input);
  EXPECT_EQ(jwt->signature, signature);
  // An unsigned token still reads: refusing it is the verifier's call.
  EXPECT_TRUE(ReadJwt(input + ".").ok());
}

TEST(JwtTest, RefusesWhatIsNotAToken) {
  std::string part = Base64::EncodeUrl(R"({"a":1})");
  std::string list = Base64::EncodeUrl("[1]");
  // The parts before the broken one are valid, since ReadJwt stops at the first failure. "[1]" is
  // valid JSON but not an object, and "+" and "/" belong to plain base64, not to base64url.
  const std::pair<std::string, const char*> cases[] = {
      {"", "three parts"},
      {"abc.def", "three parts"},
      {part + "." + part + ".x.y", "three parts"},
      {"%%." + part + ".", "header"},
      {list + "." + part + ".", "header"},
      {part + "." + Base64::EncodeUrl("{cut") + ".", "payload"},
      {part + "." + part + ".a+b/", "signature"},
  };
  for (const auto& [token, reason] : cases) {
    auto jwt = ReadJwt(token);
    ASSERT_FALSE(jwt.ok()) << token;
    EXPECT_NE(jwt.error().message.find(reason), std::string::npos) << token << ": " << jwt.error().message;
  }
}

}  // namespace
}  // namespace engine
