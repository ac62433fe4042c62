// Field-by-field helpers for the records that devices exchange, so that one
// list of fields serves both directions: a record's fields are visited with a
// BitWriter to write them and with a BitReader to read them, in the one
// wire order.
//
// Reading follows the rules for outside bytes: a negative array count, or a
// count or text length that the remaining bits cannot hold, fails the stream
// (and so the whole record). Texts are cut on read to whole UTF-8
// characters within their cap, invalid bytes dropped, every declared byte
// still consumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/asset_ref.h"
#include "platform/sim/bit_stream.h"
#include "platform/sim/fp.h"

namespace ts {

// The outcome of encoding or decoding a wire record: the value, or a text
// saying what went wrong (and then a default value, never a partial one).
template <class T>
struct WireResult {
  T value{};
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
  static WireResult Failure(std::string message) {
    WireResult r;
    r.error = std::move(message);
    return r;
  }
};

}  // namespace ts

namespace ts::wire {

inline void Field(sim::BitWriter& w, const int32_t& v) { w.WriteInt32(v); }
inline void Field(sim::BitReader& r, int32_t& v) { v = r.ReadInt32(); }

inline void Field(sim::BitWriter& w, const bool& v) { w.WriteBool(v); }
inline void Field(sim::BitReader& r, bool& v) { v = r.ReadBool(); }

inline void Field(sim::BitWriter& w, const sim::FP& v) { w.WriteFP(v); }
inline void Field(sim::BitReader& r, sim::FP& v) { v = r.ReadFP(); }

inline void Field(sim::BitWriter& w, const sim::AssetRef& v) { w.WriteAssetId(v.id); }
inline void Field(sim::BitReader& r, sim::AssetRef& v) { v.id = r.ReadAssetId(); }

void Field(sim::BitWriter& w, const std::vector<sim::AssetRef>& v);
void Field(sim::BitReader& r, std::vector<sim::AssetRef>& v);

// A text that may be absent. On read it is cut to maxBytes.
void Text(sim::BitWriter& w, const std::optional<std::string>& v, size_t maxBytes);
void Text(sim::BitReader& r, std::optional<std::string>& v, size_t maxBytes);

// A record's whole wire form through its Serialize, in a buffer of
// `capacity` bytes; fails, naming the capacity, when it does not fit.
template <class T>
WireResult<std::vector<uint8_t>> ToBytes(const T& record, size_t capacity, const char* name) {
  sim::BitWriter w(capacity);
  record.Serialize(w);
  if (!w.ok())
    return WireResult<std::vector<uint8_t>>::Failure(std::string(name) + ": does not fit in " +
                                                     std::to_string(capacity) + " bytes (" +
                                                     sim::BitErrorName(w.error()) + ")");
  return {{w.bytes().begin(), w.bytes().end()}, {}};
}

// A record read from exactly these bytes; anything wrong fails the whole record.
template <class T>
WireResult<T> FromBytes(std::span<const uint8_t> bytes, const char* name) {
  sim::BitReader r(bytes);
  T record;
  record.Serialize(r);
  r.ExpectEnd();
  if (!r.ok())
    return WireResult<T>::Failure(std::string(name) + ": unreadable record of " + std::to_string(bytes.size()) +
                                  " bytes (" + sim::BitErrorName(r.error()) + ")");
  return {std::move(record), {}};
}

}  // namespace ts::wire
