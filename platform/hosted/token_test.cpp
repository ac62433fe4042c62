/*
 * Checks identity tokens in two ways: a full round trip with keys from freshly made services, and
 * a table of bad tokens that must each be refused for the expected reason. Both start from the
 * same sample claims and pass a fixed time to the check, so the real clock plays no part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"
#include "platform/engine/test_support.h"
#include "platform/hosted/hosted_settings.h"
#include "platform/hosted/token.h"
#include "platform/net/secret.h"

namespace hosted {
namespace {

namespace crypto = engine::crypto;

// Valid from 1000 up to, but not including, 4600. The sign-in time 990 differs from the issue
// time, so a test can tell it from the fallback to the issue time.
IdClaims Sample() {
  IdClaims claims;
  claims.audience = "turfstorm-local";
  claims.subject = "uid-1";
  claims.email = "a@b.com";
  claims.emailVerified = true;
  claims.issuedAt = 1000;
  claims.expiresAt = 1000 + kIdTokenSeconds;
  claims.authTime = 990;
  claims.custom = {{"allow_spam", true}};
  return claims;
}

// Encodes one part of a JWT, so that tests can build tokens which MintIdToken would not make.
std::string Part(const nlohmann::json& json) { return engine::Base64::EncodeUrl(json.dump()); }

TEST(TokenTest, VerifiesWithThePublicKeyFileAlone) {
  engine::testing::TempDir dir;
  auto settingsPath = InitHostedServices(dir.path());
  ASSERT_TRUE(settingsPath.ok()) << settingsPath.error().message;
  auto settings = LoadHostedSettings(settingsPath.value());
  ASSERT_TRUE(settings.ok()) << settings.error().message;
  std::string token = MintIdToken(Sample(), settings->identityKey);

  // What the backend does: read only the public key file.
  auto pem = net::Secret::ReadFile("identity_public_key_file", dir / "hosted/identity_public_key.pem");
  ASSERT_TRUE(pem.ok()) << pem.error().message;
  auto publicKey = crypto::PublicKeyFromPem(pem->reveal());
  ASSERT_TRUE(publicKey.ok());
  // 1500 lies inside the sample's lifetime of 1000 to 4600.
  auto claims = VerifyIdToken(token, publicKey.value(), "turfstorm-local", 1500);
  ASSERT_TRUE(claims.ok()) << claims.error().message;
  EXPECT_EQ(claims->subject, "uid-1");
  EXPECT_EQ(claims->email, "a@b.com");
  EXPECT_TRUE(claims->emailVerified);
  EXPECT_EQ(claims->issuer, "turfstorm-hosted");
  EXPECT_EQ(claims->authTime, 990);
  EXPECT_EQ(claims->custom["allow_spam"], true);
}

TEST(TokenTest, RefusalsNameTheirReason) {
  auto key = crypto::GenerateEd25519Key();
  auto pub = crypto::PublicKeyOf(key);
  std::string good = MintIdToken(Sample(), key);
  // A token is header.payload.signature, so the first and the last dot mark off the three parts.
  std::string header = good.substr(0, good.find('.'));
  std::string signature = good.substr(good.rfind('.') + 1);

  // The payload starts one past the first dot, and its length leaves out the header and that dot.
  nlohmann::json payload = nlohmann::json::parse(engine::Base64::DecodeUrl(good.substr(header.size() + 1, good.rfind('.') - header.size() - 1)).value());
  nlohmann::json altered = payload;
  altered["sub"] = "someone-else";
  // The final dot leaves an empty third part, so the token still has the shape of a JWT and gets
  // as far as the algorithm check.
  std::string noneToken = Part({{"alg", "none"}, {"typ", "JWT"}}) + "." + Part(payload) + ".";
  std::string hsInput = Part({{"alg", "HS256"}, {"typ", "JWT"}}) + "." + Part(payload);
  // Carries a real HMAC over its own input, yet must be refused by its "alg" before any signature
  // is checked.
  std::string hsToken = hsInput + "." + engine::Base64::EncodeUrl(crypto::HmacSha256("key", hsInput));

  IdClaims otherAudience = Sample();
  otherAudience.audience = "another-project";

  // Each case holds a token, the time of the check and a piece of text that the error must
  // contain. Comparing the text shows that the intended check refused the token and not an earlier
  // one.
  const std::tuple<std::string, std::int64_t, const char*> cases[] = {
      {MintIdToken(otherAudience, key), 1500, "audience"},
      {good, 1000 + kIdTokenSeconds, "expired"},
      {header + "." + Part(altered) + "." + signature, 1500, "signature"},
      {MintIdToken(Sample(), crypto::GenerateEd25519Key()), 1500, "signature"},
      {noneToken, 1500, "algorithm \"none\""},
      {hsToken, 1500, "algorithm \"HS256\""},
      {"not-a-token", 1500, "not a JWT"},
      {good + ".x", 1500, "not a JWT"},
  };
  for (const auto& [token, now, reason] : cases) {
    auto verified = VerifyIdToken(token, pub, "turfstorm-local", now);
    ASSERT_FALSE(verified.ok()) << reason;
    EXPECT_NE(verified.error().message.find(reason), std::string::npos) << verified.error().message;
  }
  // The last valid second, 4599, is the counterpart of the expired case at 4600.
  EXPECT_TRUE(VerifyIdToken(good, pub, "turfstorm-local", 1000 + kIdTokenSeconds - 1).ok());
}

}  // namespace
}  // namespace hosted
