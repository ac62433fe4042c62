/*
 * Wraps OpenSSL for SHA-256, HMAC, random bytes and Ed25519 keys and signatures. Digests, MACs and
 * signatures are raw bytes held in std::string, so they may contain zeros and are not printable. A
 * private key is kept as its seed, and an OpenSSL key object is built from it for each operation
 * and freed on return. Unreadable PEM comes back as an Error and a bad signature as false, while a
 * failure to sign or to get random bytes aborts the process.
 */
#include "platform/engine/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine::crypto {

namespace {

// These deleters let unique_ptr release the OpenSSL objects on every return path, early ones
// included.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Empty if OpenSSL cannot build the key.
Pkey PrivatePkey(const Ed25519PrivateKey& key) {
  return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, key.seed.data(), key.seed.size()));
}

std::string BioText(BIO* bio) {
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  // The data belongs to the BIO and has no terminating zero, so it is copied by length while the
  // BIO still exists.
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

std::string Sha256(std::string_view data) {
  std::string out(32, '\0');
  unsigned int size = 0;
  EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(out.data()), &size, EVP_sha256(), nullptr);
  return out;
}

std::string Sha256Hex(std::string_view data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string digest = Sha256(data);
  std::string hex;
  hex.reserve(64);
  // unsigned char matters: a negative char would shift to a negative index. Byte 0xAF gives 'a'
  // then 'f', and 32 bytes give 64 digits.
  for (unsigned char c : digest) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
  std::string out(32, '\0');
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(),
       reinterpret_cast<unsigned char*>(out.data()), &size);
  return out;
}

std::string RandomBytes(std::size_t count) {
  std::string out(count, '\0');
  // A failure ends the process, so no caller can go on with the zero-filled buffer as if it were
  // random.
  if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
    std::fputs("RAND_bytes failed: no random bytes from the system\n", stderr);
    std::abort();
  }
  return out;
}

// The bound must not be 0, as it is used as a divisor. Results lie in [0, bound).
std::uint32_t RandomBelow(std::uint32_t bound) {
  // Rejection sampling keeps every value equally likely.
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  for (;;) {
    std::string bytes = RandomBytes(4);
    std::uint32_t value = 0;
    for (unsigned char c : bytes) value = value << 8 | c;
    if (value < limit) return value % bound;
  }
}

// The time taken does not depend on where the contents differ, which suits comparing MACs. Unequal
// lengths return at once, so the length is not hidden.
bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // An empty view may hold a null pointer, so it does not reach CRYPTO_memcmp().
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// An Ed25519 private key is just a random seed, so no further computation is needed; PublicKeyOf()
// derives the public half.
Ed25519PrivateKey GenerateEd25519Key() {
  Ed25519PrivateKey key;
  std::string seed = RandomBytes(key.seed.size());
  std::copy(seed.begin(), seed.end(), key.seed.begin());
  return key;
}

Ed25519PublicKey PublicKeyOf(const Ed25519PrivateKey& key) {
  Ed25519PublicKey out;
  Pkey pkey = PrivatePkey(key);
  std::size_t size = out.bytes.size();
  EVP_PKEY_get_raw_public_key(pkey.get(), out.bytes.data(), &size);
  return out;
}

std::string Sign(const Ed25519PrivateKey& key, std::string_view message) {
  Pkey pkey = PrivatePkey(key);
  MdCtx ctx(EVP_MD_CTX_new());
  std::string signature(64, '\0');
  std::size_t size = signature.size();
  // The digest argument is null because Ed25519 does its own hashing, and the whole message goes
  // in with one call. Signing is deterministic: the same key and message give the same 64 bytes.
  if (!pkey || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1 ||
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, Bytes(message),
                     message.size()) != 1) {
    std::fputs("Ed25519 signing failed\n", stderr);
    std::abort();
  }
  return signature;
}

// Gives false for every failure alike: wrong length, a key that does not load or a signature that
// does not match.
bool Verify(const Ed25519PublicKey& key, std::string_view message, std::string_view signature) {
  if (signature.size() != 64) return false;
  Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.bytes.data(), key.bytes.size()));
  MdCtx ctx(EVP_MD_CTX_new());
  if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  // Compared with 1 because OpenSSL reports a mismatch as 0 and may report other errors as
  // negative values.
  return EVP_DigestVerify(ctx.get(), Bytes(signature), signature.size(), Bytes(message), message.size()) == 1;
}

std::string ToPem(const Ed25519PrivateKey& key) {
  Pkey pkey = PrivatePkey(key);
  Bio bio(BIO_new(BIO_s_mem()));
  // The null cipher and passphrase arguments mean the PEM is not encrypted: whoever reads the text
  // has the key.
  PEM_write_bio_PrivateKey(bio.get(), pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
  return BioText(bio.get());
}

std::string ToPem(const Ed25519PublicKey& key) {
  Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.bytes.data(), key.bytes.size()));
  Bio bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PUBKEY(bio.get(), pkey.get());
  return BioText(bio.get());
}

Result<Ed25519PrivateKey> PrivateKeyFromPem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  Pkey pkey(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  // PEM can carry other key types, such as RSA, that parse without error, so the type is checked
  // as well.
  if (!pkey || EVP_PKEY_id(pkey.get()) != EVP_PKEY_ED25519) return Error{"not an Ed25519 private key in PEM form"};
  Ed25519PrivateKey key;
  std::size_t size = key.seed.size();
  // size goes in as the buffer's capacity and comes out as the bytes written; both must agree for
  // the seed to be complete.
  if (EVP_PKEY_get_raw_private_key(pkey.get(), key.seed.data(), &size) != 1 || size != key.seed.size())
    return Error{"the Ed25519 private key does not read"};
  return key;
}

Result<Ed25519PublicKey> PublicKeyFromPem(std::string_view pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  // Expects a public key block as ToPem() writes it; a private key's PEM is refused here.
  Pkey pkey(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!pkey || EVP_PKEY_id(pkey.get()) != EVP_PKEY_ED25519) return Error{"not an Ed25519 public key in PEM form"};
  Ed25519PublicKey key;
  std::size_t size = key.bytes.size();
  if (EVP_PKEY_get_raw_public_key(pkey.get(), key.bytes.data(), &size) != 1 || size != key.bytes.size())
    return Error{"the Ed25519 public key does not read"};
  return key;
}

}  // namespace engine::crypto
