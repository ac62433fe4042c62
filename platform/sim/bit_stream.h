// BitWriter and BitReader: the wire form of the records that devices exchange
// (match settings, player records, inputs, commands).
//
// Fields are written back to back with no alignment. Bit i of the stream is
// bit (i % 8) of byte (i / 8), and every field is written low bit first; the
// last byte is padded with zero bits. The field encodings:
//   8-bit field        8 bits
//   32-bit integer     32 bits, two's complement
//   boolean            1 bit, 1 = true
//   asset reference    the 64-bit id, its low 32 bits then its high 32 bits
//   fixed point        the raw 64-bit value, low 32 bits then high 32 bits
//   text               1 bit that is 1 when the text is absent (nothing follows);
//                      otherwise the UTF-8 byte count in 16 bits, then the bytes
//   array              the element count as a 32-bit integer, then each element
//
// Errors are sticky: after the first failure every further write is ignored
// and every further read gives zero or absent, so a record is read field by
// field and checked once at the end. A record that fails must be dropped as a
// whole; read into a scratch record and keep it only when ok().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/fp.h"

namespace sim {

enum class BitError : uint8_t {
  None,
  Overrun,           // a field runs past the end of the stream
  NegativeCount,     // an array count below zero
  CountTooLarge,     // a count or text length larger than the remaining bits allow
  TrailingData,      // bytes left where the record should have ended
  CapacityExceeded,  // the writer's fixed capacity would be exceeded
  TextTooLong,       // a text of more than 65535 bytes cannot be written
};

// "overrun", "negative count", ... for log lines and error messages.
const char* BitErrorName(BitError e);

class BitWriter {
 public:
  // Writes at most capacityBytes bytes; a write beyond that fails with
  // CapacityExceeded and leaves the stream as it was before that field.
  explicit BitWriter(size_t capacityBytes);

  void WriteBits(uint64_t value, int count);  // the low `count` bits, count 0..64
  void WriteU8(uint8_t v) { WriteBits(v, 8); }
  void WriteBool(bool v) { WriteBits(v ? 1 : 0, 1); }
  void WriteInt32(int32_t v) { WriteBits(static_cast<uint32_t>(v), 32); }
  void WriteFP(FP v) { WriteU64(static_cast<uint64_t>(v.raw)); }
  void WriteAssetId(uint64_t id) { WriteU64(id); }
  // nullopt writes an absent text.
  void WriteText(std::optional<std::string_view> text);
  // An array's count; an absent array writes 0.
  void WriteCount(int32_t count) { WriteInt32(count); }
  void WriteAssetIdArray(std::span<const uint64_t> ids);

  bool ok() const { return error_ == BitError::None; }
  BitError error() const { return error_; }
  size_t bitCount() const { return bits_; }
  // The written bytes, the last one padded with zero bits.
  std::span<const uint8_t> bytes() const { return bytes_; }

 private:
  // Low bit first, so the low 32 bits go before the high 32 bits.
  void WriteU64(uint64_t v) { WriteBits(v, 64); }
  bool Fail(BitError e);

  std::vector<uint8_t> bytes_;
  size_t capacityBits_;
  size_t bits_ = 0;
  BitError error_ = BitError::None;
};

class BitReader {
 public:
  // Reads the first bitCount bits of bytes (all of them by default).
  explicit BitReader(std::span<const uint8_t> bytes, size_t bitCount = SIZE_MAX);

  uint64_t ReadBits(int count);  // count 0..64
  uint8_t ReadU8() { return static_cast<uint8_t>(ReadBits(8)); }
  bool ReadBool() { return ReadBits(1) != 0; }
  int32_t ReadInt32() { return static_cast<int32_t>(static_cast<uint32_t>(ReadBits(32))); }
  FP ReadFP() { return FP::FromRaw(static_cast<int64_t>(ReadU64())); }
  uint64_t ReadAssetId() { return ReadU64(); }
  // Absent texts and failed reads give nullopt (ok() tells them apart). The
  // text keeps the whole, valid UTF-8 characters that fit in maxBytes
  // (invalid bytes are dropped); all its declared bytes are still consumed.
  std::optional<std::string> ReadText(size_t maxBytes = SIZE_MAX);
  // An array count, checked against the stream: negative counts, and counts
  // whose elements of at least minElementBits each cannot fit in the
  // remaining bits, fail. maxCount lets a record state a smaller limit.
  int32_t ReadCount(size_t minElementBits, int32_t maxCount = INT32_MAX);
  std::vector<uint64_t> ReadAssetIdArray();
  // Fails with TrailingData unless only the zero padding of the last byte is left.
  void ExpectEnd();

  bool ok() const { return error_ == BitError::None; }
  BitError error() const { return error_; }
  size_t remainingBits() const { return size_ - pos_; }

 private:
  uint64_t ReadU64() { return ReadBits(64); }
  void Fail(BitError e);

  std::span<const uint8_t> bytes_;
  size_t size_;
  size_t pos_ = 0;
  BitError error_ = BitError::None;
};

}  // namespace sim
