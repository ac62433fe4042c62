/*
 * Checks the crypto functions against fixed vectors and by round trips, and the URL form of Base64
 * alongside them. Known answers pin the exact bytes of the hashes, the MAC, the derived public key
 * and the signature; random input covers what has no fixed answer. Two local helpers turn raw
 * bytes into hex and back so that the vectors can stay readable.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/base64.h"
#include "platform/engine/crypto.h"

namespace engine::crypto {
namespace {

// The loop variable is unsigned so that bytes from 0x80 up shift to an index of 8 to 15 instead of
// a negative one: 0xfb gives 15 and 11, "fb".
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

std::string Unhex(std::string_view hex) {
  std::string out;
  // Two digits make a byte; a last odd digit is left out by the i + 1 test, and std::stoi throws
  // where a pair does not start with a hex digit.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

TEST(CryptoTest, HashesMatchPublishedVectors) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Ties the two forms together: the raw digest, put in hex here, must equal the library's own
  // lower-case hex.
  EXPECT_EQ(Hex(Sha256("abc")), Sha256Hex("abc"));
  // RFC 4231 test case 2.
  EXPECT_EQ(Hex(HmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CryptoTest, RandomBytesAndCompare) {
  std::set<std::string> seen;
  // A set drops duplicates, so 50 entries mean that no two draws of 16 bytes were equal.
  for (int i = 0; i < 50; ++i) seen.insert(RandomBytes(16));
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(RandomBytes(0), "");
  for (int i = 0; i < 200; ++i) EXPECT_LT(RandomBelow(10), 10u);

  EXPECT_TRUE(ConstantTimeEqual("", ""));
  // The explicit length of 3 keeps the zero byte and what follows it; a plain literal would end at
  // "a", and the next check could not tell b from c.
  EXPECT_TRUE(ConstantTimeEqual(std::string("a\0b", 3), std::string("a\0b", 3)));
  EXPECT_FALSE(ConstantTimeEqual(std::string("a\0b", 3), std::string("a\0c", 3)));
  EXPECT_FALSE(ConstantTimeEqual("abc", "abcd"));
}

TEST(CryptoTest, Ed25519MatchesRfc8032AndRefusesAlteredMessages) {
  // RFC 8032, section 7.1, test 1 (the empty message).
  Ed25519PrivateKey key;
  std::string seed = Unhex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
  // The 64 hex digits give exactly the 32 bytes that the seed array holds; std::copy itself checks
  // no bounds.
  std::copy(seed.begin(), seed.end(), key.seed.begin());
  Ed25519PublicKey pub = PublicKeyOf(key);
  EXPECT_EQ(Hex(std::string(pub.bytes.begin(), pub.bytes.end())),
            "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
  std::string signature = Sign(key, "");
  EXPECT_EQ(Hex(signature),
            "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
  EXPECT_TRUE(Verify(pub, "", signature));

  std::string message = "turf";
  std::string signed_message = Sign(key, message);
  EXPECT_TRUE(Verify(pub, message, signed_message));
  // From here one thing changes at a time: the message's last letter, one bit of the signature,
  // its length (63 bytes for 64), then the key.
  EXPECT_FALSE(Verify(pub, "turg", signed_message));
  std::string flipped = signed_message;
  flipped[10] ^= 1;
  EXPECT_FALSE(Verify(pub, message, flipped));
  EXPECT_FALSE(Verify(pub, message, signed_message.substr(0, 63)));
  EXPECT_FALSE(Verify(PublicKeyOf(GenerateEd25519Key()), message, signed_message));
}

TEST(CryptoTest, KeysRoundTripThroughPemAndBadPemFails) {
  Ed25519PrivateKey key = GenerateEd25519Key();
  auto back = PrivateKeyFromPem(ToPem(key));
  ASSERT_TRUE(back.ok()) << back.error().message;
  EXPECT_EQ(back->seed, key.seed);
  auto pub = PublicKeyFromPem(ToPem(PublicKeyOf(key)));
  ASSERT_TRUE(pub.ok()) << pub.error().message;
  EXPECT_EQ(pub->bytes, PublicKeyOf(key).bytes);

  EXPECT_FALSE(PrivateKeyFromPem("").ok());
  // Each parser must refuse the other kind of key, although both texts are well-formed PEM.
  EXPECT_FALSE(PrivateKeyFromPem(ToPem(PublicKeyOf(key))).ok());
  EXPECT_FALSE(PublicKeyFromPem(ToPem(key)).ok());
  // The label is right and the Base64 decodes, but to three bytes, which hold no key.
  EXPECT_FALSE(PublicKeyFromPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n").ok());
}

TEST(CryptoTest, Base64UrlAlphabetWithoutPadding) {
  // The bits 11111011 11111111 split into 62, 63 and 60 (the last group filled with zeros), which
  // are "-", "_" and "8" in the URL alphabet.
  EXPECT_EQ(Base64::EncodeUrl(std::string("\xfb\xff", 2)), "-_8");
  auto back = Base64::DecodeUrl("-_8");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value(), std::string("\xfb\xff", 2));
  // In turn: two characters of the standard alphabet, padding, a length no byte count can give (4n
  // + 1), and a space.
  for (const char* bad : {"+_8", "-/8", "-_8=", "abcde", "a b"}) EXPECT_FALSE(Base64::DecodeUrl(bad).ok()) << bad;
  // Lengths 0 to 39 cover the empty string and each remainder by 3, so each form of the last group
  // is met.
  for (std::size_t n = 0; n < 40; ++n) {
    std::string bytes = RandomBytes(n);
    auto again = Base64::DecodeUrl(Base64::EncodeUrl(bytes));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), bytes);
  }
}

}  // namespace
}  // namespace engine::crypto
