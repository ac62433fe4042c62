/*
 * Packs fields into a byte vector bit by bit and takes them out again in the same order.
 * Everything written passes through WriteBits and everything read through ReadBits, which alone
 * move the bit position and split a value at byte borders. Once error_ holds a failure both
 * functions do nothing, so callers can chain fields and test ok() once.
 */
#include "platform/sim/bit_stream.h"

#include <algorithm>

#include "platform/sim/utf8.h"

namespace sim {

const char* BitErrorName(BitError e) {
  switch (e) {
    case BitError::None: return "none";
    case BitError::Overrun: return "overrun";
    case BitError::NegativeCount: return "negative count";
    case BitError::CountTooLarge: return "count too large";
    case BitError::TrailingData: return "trailing data";
    case BitError::CapacityExceeded: return "capacity exceeded";
    case BitError::TextTooLong: return "text too long";
  }
  return "unknown";
}

// ---------------------------------------------------------------- BitWriter

BitWriter::BitWriter(size_t capacityBytes)
    : capacityBits_(capacityBytes > SIZE_MAX / 8 ? SIZE_MAX : capacityBytes * 8) {}

bool BitWriter::Fail(BitError e) {
  if (error_ == BitError::None) error_ = e;
  return false;
}

void BitWriter::WriteBits(uint64_t value, int count) {
  if (!ok() || count <= 0) return;
  if (count > 64) count = 64;
  // bits_ never passes capacityBits_, so the subtraction cannot wrap. Testing before any bit is
  // stored means a refused field leaves no trace.
  if (static_cast<size_t>(count) > capacityBits_ - bits_) {
    Fail(BitError::CapacityExceeded);
    return;
  }
  // A small record (a tick's input) gets its room at the first write rather
  // than byte by byte.
  if (bytes_.capacity() == 0) bytes_.reserve(std::min<size_t>(capacityBits_ / 8, 64));
  // Rounds up to whole bytes: 12 bits at position 5 need (5 + 12 + 7) / 8 = 3 bytes, filled in
  // steps of 3, 8 and 1 bits. New bytes must start at zero because the loop only ORs bits in.
  const size_t bytes = (bits_ + static_cast<size_t>(count) + 7) / 8;
  while (bytes_.size() < bytes) bytes_.push_back(0);
  for (int done = 0; done < count;) {
    size_t bit = bits_ % 8;
    int take = std::min(count - done, static_cast<int>(8 - bit));
    auto chunk = static_cast<uint8_t>((value >> done) & ((1u << take) - 1));
    bytes_[bits_ / 8] |= static_cast<uint8_t>(chunk << bit);
    bits_ += static_cast<size_t>(take);
    done += take;
  }
}

void BitWriter::WriteText(std::optional<std::string_view> text) {
  if (!ok()) return;
  if (!text) {
    WriteBool(true);
    return;
  }
  if (text->size() > 0xFFFF) {
    Fail(BitError::TextTooLong);
    return;
  }
  // Checked up front so that a text never ends up half written.
  if (1 + 16 + text->size() * 8 > capacityBits_ - bits_) {
    Fail(BitError::CapacityExceeded);
    return;
  }
  WriteBool(false);
  WriteBits(text->size(), 16);
  for (char c : *text) WriteU8(static_cast<uint8_t>(c));
}

void BitWriter::WriteAssetIdArray(std::span<const uint64_t> ids) {
  // A larger size would not survive the cast to int32_t. The count and the ids are separate
  // fields, so running out of room midway leaves the earlier ones in the stream with the error
  // set.
  if (ids.size() > static_cast<size_t>(INT32_MAX)) {
    Fail(BitError::CapacityExceeded);
    return;
  }
  WriteCount(static_cast<int32_t>(ids.size()));
  for (uint64_t id : ids) WriteAssetId(id);
}

// ---------------------------------------------------------------- BitReader

BitReader::BitReader(std::span<const uint8_t> bytes, size_t bitCount)
    : bytes_(bytes), size_(std::min(bitCount, bytes.size() > SIZE_MAX / 8 ? SIZE_MAX : bytes.size() * 8)) {}

void BitReader::Fail(BitError e) {
  if (error_ == BitError::None) error_ = e;
}

uint64_t BitReader::ReadBits(int count) {
  if (!ok() || count <= 0) return 0;
  if (count > 64) count = 64;
  if (static_cast<size_t>(count) > remainingBits()) {
    Fail(BitError::Overrun);
    return 0;
  }
  uint64_t value = 0;
  for (int done = 0; done < count;) {
    size_t bit = pos_ % 8;
    int take = std::min(count - done, static_cast<int>(8 - bit));
    uint64_t chunk = (bytes_[pos_ / 8] >> bit) & ((1u << take) - 1);
    value |= chunk << done;
    pos_ += static_cast<size_t>(take);
    done += take;
  }
  return value;
}

std::optional<std::string> BitReader::ReadText(size_t maxBytes) {
  bool absent = ReadBool();
  if (!ok() || absent) return std::nullopt;
  auto length = static_cast<size_t>(ReadBits(16));
  if (!ok()) return std::nullopt;
  // Checked before the string is allocated, so a false length costs no memory. A 16-bit length
  // keeps the product far from overflow.
  if (length * 8 > remainingBits()) {
    Fail(BitError::CountTooLarge);
    return std::nullopt;
  }
  std::string bytes(length, '\0');
  for (char& c : bytes) c = static_cast<char>(ReadU8());
  // Peers' texts keep only whole, valid UTF-8 characters, within the cap.
  std::string text(std::min(length, maxBytes), '\0');
  text.resize(CopyUtf8Prefix(bytes, text.data(), text.size()));
  return text;
}

int32_t BitReader::ReadCount(size_t minElementBits, int32_t maxCount) {
  int32_t count = ReadInt32();
  if (!ok()) return 0;
  if (count < 0) {
    Fail(BitError::NegativeCount);
    return 0;
  }
  // Dividing avoids the overflow that count * minElementBits could hit. With 100 bits left and 64
  // per element, 100 / 64 = 1, so a count of 2 fails. A minElementBits of zero skips this test and
  // leaves maxCount as the limit.
  bool fits = minElementBits == 0 || static_cast<size_t>(count) <= remainingBits() / minElementBits;
  if (count > maxCount || !fits) {
    Fail(BitError::CountTooLarge);
    return 0;
  }
  return count;
}

std::vector<uint64_t> BitReader::ReadAssetIdArray() {
  int32_t count = ReadCount(64);
  std::vector<uint64_t> ids;
  if (!ok()) return ids;
  ids.resize(static_cast<size_t>(count));
  for (uint64_t& id : ids) id = ReadAssetId();
  if (!ok()) ids.clear();
  return ids;
}

void BitReader::ExpectEnd() {
  if (!ok()) return;
  // The size test must come first: it limits the read to between 0 and 7 bits. At an exact end
  // ReadBits(0) gives 0 and the record passes.
  if (remainingBits() >= 8 || ReadBits(static_cast<int>(remainingBits())) != 0) Fail(BitError::TrailingData);
}

}  // namespace sim
