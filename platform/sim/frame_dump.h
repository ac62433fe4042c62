// Helpers for a component type's dump: one line of " name=value" pairs per
// component, which Frame::Dump prefixes with the entity and the type name.
//
//   void AppendDump(std::string& out, const Goal& g) {
//     sim::AppendField(out, "scoringTeam", g.scoringTeam);
//     sim::AppendField(out, "behaviour", g.behaviour);
//   }
//
// Numbers are written exactly (an FP as its raw value), so two dumps differ
// wherever the frames do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/sim/asset_ref.h"
#include "platform/sim/entity.h"
#include "platform/sim/fixed_array.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/frame_heap.h"
#include "platform/sim/short_text.h"

namespace sim {

void AppendValue(std::string& out, int64_t v);
void AppendValue(std::string& out, uint64_t v);
template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
void AppendValue(std::string& out, T v) {
  if constexpr (std::is_enum_v<T>)
    AppendValue(out, static_cast<int64_t>(v));
  else if constexpr (std::is_signed_v<T>)
    AppendValue(out, static_cast<int64_t>(v));
  else
    AppendValue(out, static_cast<uint64_t>(v));
}
void AppendValue(std::string& out, FP v);
void AppendValue(std::string& out, FPVector2 v);
void AppendValue(std::string& out, FPVector3 v);
void AppendValue(std::string& out, EntityRef e);
void AppendValue(std::string& out, AssetRef a);
void AppendValue(std::string& out, std::string_view text);
template <class T>
void AppendValue(std::string& out, FrameListRef<T> r) {
  out += "list#";
  AppendValue(out, r.handle);
}
template <class K, class V>
void AppendValue(std::string& out, FrameDictionaryRef<K, V> r) {
  out += "dict#";
  AppendValue(out, r.handle);
}
template <int N>
void AppendValue(std::string& out, const ShortText<N>& t) {
  AppendValue(out, t.View());
}
// A record with its own AppendDump, in braces.
template <class T>
  requires requires(std::string& s, const T& t) { AppendDump(s, t); }
void AppendValue(std::string& out, const T& record) {
  out += '{';
  AppendDump(out, record);
  out += " }";
}
template <class T, int32_t N>
void AppendValue(std::string& out, const FixedArray<T, N>& a) {
  out += '[';
  for (int32_t i = 0; i < N; ++i) {
    if (i > 0) out += ", ";
    AppendValue(out, a.items[i]);
  }
  out += ']';
}

template <class T>
void AppendField(std::string& out, std::string_view name, const T& value) {
  out += ' ';
  out += name;
  out += '=';
  AppendValue(out, value);
}

}  // namespace sim
