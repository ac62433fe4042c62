/*
 * Checks Session::Restore against tokens built in memory, with no server. Claims gives a full set
 * of claims and Token encodes it; the refusal cases each spoil one thing about such a token or
 * pass text that is no token, so a failure points to one rule of the reader.
 */
#include "platform/backend/session.h"

#include <gtest/gtest.h>

#include "platform/engine/base64.h"
#include "platform/engine/json.h"

namespace backend {
namespace {

using engine::Json;

// A token shaped as the server signs them; the signature is not checked here.
std::string Token(const Json& claims, const std::string& alg = "HS256", std::size_t signatureBytes = 32) {
  // The defaults give a token Restore accepts. The signature is filler of the asked length, since
  // the reader looks at its size and not its content.
  Json header = {{"alg", alg}, {"typ", "JWT"}};
  return engine::Base64::EncodeUrl(header.dump()) + "." + engine::Base64::EncodeUrl(claims.dump()) + "." +
         engine::Base64::EncodeUrl(std::string(signatureBytes, '\x5a'));
}

// exp lies 604800 seconds, seven days, after iat. The expiry checks below use this exact exp, so
// change them together.
Json Claims(const std::string& kind = "session") {
  return {{"user_id", "7f0c2a4e-user"},
          {"username", "brisk-otter-42"},
          {"session_id", "s-1"},
          {"vars", {{"game_id", "turfstorm"}, {"anonymous", "1"}}},
          {"kind", kind},
          {"iat", 1767000000},
          {"exp", 1767604800}};
}

TEST(SessionTest, RestoreReadsTheTokensClaims) {
  std::string auth = Token(Claims());
  std::string refresh = Token(Claims("refresh"));
  auto session = Session::Restore(auth, refresh);
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->AuthToken, auth);
  EXPECT_EQ(session->RefreshToken, refresh);
  EXPECT_EQ(session->UserId, "7f0c2a4e-user");
  EXPECT_EQ(session->Username, "brisk-otter-42");
  EXPECT_EQ(session->SessionId, "s-1");
  EXPECT_EQ(session->ExpireTime, 1767604800);
  EXPECT_EQ(session->RefreshExpireTime, 1767604800);
  // Restore leaves Created at its default, because a stored token does not tell whether its log-in
  // made the account.
  EXPECT_FALSE(session->Created);
  EXPECT_EQ(session->Vars, (std::map<std::string, std::string>{{"anonymous", "1"}, {"game_id", "turfstorm"}}));
  // The expiry second itself counts as expired: 1767604799 is still good, 1767604800 is not.
  EXPECT_FALSE(session->HasExpired(1767604799));
  EXPECT_TRUE(session->HasExpired(1767604800));

  // A refresh token that is not one of this user's is left out.
  Json other = Claims("refresh");
  other["user_id"] = "someone-else";
  // Three ways to fail: unreadable text, a refresh token of another user, and a token of the right
  // user whose kind is "session". The session itself must still be restored each time.
  for (const std::string& bad : {std::string("garbage"), Token(other), auth}) {
    auto without = Session::Restore(auth, bad);
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(without->RefreshToken, "");
  }
}

TEST(SessionTest, AnythingButAWholeSessionTokenRestoresNone) {
  std::string good = Token(Claims());
  // Cut short anywhere, it is no token.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // The hardest cut is the last one: 32 signature bytes take 43 base64url characters without
    // padding, and 42 characters hold 252 bits, too few for 32 bytes.
    EXPECT_FALSE(Session::Restore(good.substr(0, n)).has_value()) << "cut at " << n;
  }

  auto without = [](const char* key) {
    Json claims = Claims();
    claims.erase(key);
    return Token(claims);
  };
  auto with = [](const char* key, const Json& value) {
    Json claims = Claims();
    claims[key] = value;
    return Token(claims);
  };
  // The middle part of the good token, between its first and last dot, so that the "header
  // missing" case differs from a good token in its header and not in its claims.
  const std::string claimsPart = good.substr(good.find('.') + 1, good.rfind('.') - good.find('.') - 1);
  struct Case {
    const char* name;
    std::string token;
  } cases[] = {
      {"empty", ""},
      {"one part", "abc"},
      {"four parts", good + ".x"},
      {"not base64", "!!.??.**"},
      {"claims not JSON", engine::Base64::EncodeUrl("{\"alg\":\"HS256\"}") + "." + engine::Base64::EncodeUrl("{nope") +
                              "." + engine::Base64::EncodeUrl(std::string(32, 'x'))},
      {"claims an array", Token(Json::array({1, 2}))},
      {"another alg", Token(Claims(), "none")},
      {"short signature", Token(Claims(), "HS256", 31)},
      {"no signature", good.substr(0, good.rfind('.') + 1)},
      {"header missing", "." + claimsPart + "." + engine::Base64::EncodeUrl(std::string(32, 'x'))},
      {"no user_id", without("user_id")},
      {"empty user_id", with("user_id", "")},
      {"no username", without("username")},
      {"no exp", without("exp")},
      {"exp as text", with("exp", "1767604800")},
      {"exp fractional", with("exp", 1.5)},
      {"vars not an object", with("vars", "game_id=turfstorm")},
      {"a var not text", with("vars", Json{{"anonymous", 1}})},
      {"a refresh token", Token(Claims("refresh"))},
  };
  // The name is printed on failure, as the token text alone would not show which rule was let
  // through.
  for (const Case& c : cases) {
    EXPECT_FALSE(Session::Restore(c.token).has_value()) << c.name;
  }
  // Claims the client does not read change nothing.
  EXPECT_TRUE(Session::Restore(with("extra", Json{{"deep", {1, 2, 3}}})).has_value());
  // vars is optional, unlike user_id, username and exp, whose absence is refused above.
  EXPECT_TRUE(Session::Restore(without("vars")).has_value());
}

}  // namespace
}  // namespace backend
