/*
 * Checks that minted claims survive verification and that a table of bad tokens is refused. The
 * cases start from one set of claims, valid from 1000 to 2000, and vary the token or the time.
 */
#include "platform/backend/server/session_token.h"

#include <gtest/gtest.h>

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"

namespace backend::server {
namespace {

const std::string kKey(32, 'k');

SessionClaims Claims() {
  SessionClaims claims;
  claims.userId = "u1";
  claims.username = "player_one";
  claims.sessionId = "s1";
  claims.vars = {{"game_id", "turfstorm"}};
  claims.kind = "session";
  claims.issuedAt = 1000;
  claims.expiresAt = 2000;
  return claims;
}

// A token with its header replaced and signed again with the right key.
std::string WithHeader(const std::string& header) {
  std::string token = MintSessionToken(Claims(), kKey);
  // The payload lies between the two dots: in "aa.bbb.cc" they are at 2 and 6, which gives 3
  // characters from position 3.
  std::string payload = token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1);
  std::string input = engine::Base64::EncodeUrl(header) + "." + payload;
  // Signed with the right key, so a refusal must come from the header and not from a bad
  // signature.
  return input + "." + engine::Base64::EncodeUrl(engine::crypto::HmacSha256(kKey, input));
}

TEST(SessionTokenTest, RoundTripsItsClaims) {
  // 1999 is the last second at which the token is still accepted.
  auto claims = VerifySessionToken(MintSessionToken(Claims(), kKey), kKey, "session", 1999);
  ASSERT_TRUE(claims.ok()) << claims.error().message;
  EXPECT_EQ(claims->userId, "u1");
  EXPECT_EQ(claims->username, "player_one");
  EXPECT_EQ(claims->sessionId, "s1");
  EXPECT_EQ(claims->vars["game_id"], "turfstorm");
  EXPECT_EQ(claims->expiresAt, 2000);
}

TEST(SessionTokenTest, RefusesEveryBadToken) {
  std::string good = MintSessionToken(Claims(), kKey);
  std::string altered = good;
  // Flips one bit of a character inside the payload while the old signature stays in place.
  altered[good.find('.') + 5] ^= 1;
  SessionClaims refresh = Claims();
  refresh.kind = "refresh";
  struct Case {
    const char* name;
    std::string token;
    std::int64_t now;
  } cases[] = {
      {"expired at its exp", good, 2000},
      {"another key", MintSessionToken(Claims(), std::string(32, 'x')), 1500},
      {"altered payload", altered, 1500},
      {"alg none", WithHeader(R"({"alg":"none","typ":"JWT"})"), 1500},
      {"alg HS512", WithHeader(R"({"alg":"HS512","typ":"JWT"})"), 1500},
      {"a refresh token used as a session", MintSessionToken(refresh, kKey), 1500},
      {"not a JWT", "abc.def", 1500},
      {"no signature", good.substr(0, good.rfind('.') + 1), 1500},
      {"empty", "", 1500},
  };
  // Except for the expiry case, the time is 1500, well within the token's life, so expiry cannot
  // hide a missing check. The name tells which case failed.
  for (const Case& c : cases) {
    EXPECT_FALSE(VerifySessionToken(c.token, kKey, "session", c.now).ok()) << c.name;
  }
}

}  // namespace
}  // namespace backend::server
