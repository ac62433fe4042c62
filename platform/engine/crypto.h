// Hashes, message authentication, random bytes and Ed25519 signatures over
// OpenSSL. Byte strings travel as std::string (they may hold any byte).
// Keys are read and written as PEM (PKCS#8 for the private key,
// SubjectPublicKeyInfo for the public one), the form OpenSSL's tools use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace engine::crypto {

std::string Sha256(std::string_view data);     // 32 bytes
std::string Sha256Hex(std::string_view data);  // 64 lower-case hex digits
std::string HmacSha256(std::string_view key, std::string_view data);  // 32 bytes

// From the operating system's generator; aborts the program if it fails,
// since no caller can do anything safe without it.
std::string RandomBytes(std::size_t count);
// A uniform number in [0, bound), bound > 0.
std::uint32_t RandomBelow(std::uint32_t bound);

// Takes the same time for every pair of the same length, whatever the bytes.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

struct Ed25519PrivateKey {
  std::array<std::uint8_t, 32> seed{};
};
struct Ed25519PublicKey {
  std::array<std::uint8_t, 32> bytes{};
};

Ed25519PrivateKey GenerateEd25519Key();
Ed25519PublicKey PublicKeyOf(const Ed25519PrivateKey& key);
std::string Sign(const Ed25519PrivateKey& key, std::string_view message);  // 64 bytes
bool Verify(const Ed25519PublicKey& key, std::string_view message, std::string_view signature);

std::string ToPem(const Ed25519PrivateKey& key);
std::string ToPem(const Ed25519PublicKey& key);
Result<Ed25519PrivateKey> PrivateKeyFromPem(std::string_view pem);
Result<Ed25519PublicKey> PublicKeyFromPem(std::string_view pem);

}  // namespace engine::crypto
