// Every state record (component or nested record) declares its fields once,
// in one field list: `Fields<P>(f)` calls `f(name, &Record::field, form)` for
// each field in layout order (filler fields left out), where `form` is
// `&P::field`, the field as content authors it in prototype P, or kMatchOnly
// for state only the match writes:
//
//   struct Goal {
//     static constexpr const char* kTypeName = "Goal";
//     int32_t scoringTeam;
//     int32_t unused;
//     sim::AssetRef behaviour;
//     sim::FP timer;
//     template <class P, class F>
//     static void Fields(F&& f) {
//       f("scoringTeam", &Goal::scoringTeam, &P::scoringTeam);
//       f("behaviour", &Goal::behaviour, &P::behaviour);
//       f("timer", &Goal::timer, kMatchOnly);
//     }
//     template <class F>
//     void ForEachField(F&& f) const { ForEachListedField(*this, f); }
//   };
//
// The hash and the dump walk the list through ForEachField; the prototypes
// (map/prototype_fields.h) take their VisitFields, Materialize and map entity
// ids from it, so a field the list marks authored that its prototype lacks
// does not compile.
//
// FieldHash folds the fields with the multiplier 31 from a seed taken from
// the type name; hashes are compared only between devices on one build. A
// heap collection contributes its handle, a nested record its own hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sim/button.h"
#include "platform/sim/field_hash.h"
#include "platform/sim/frame_dump.h"
#include "simulation/state/bool32.h"

namespace ts {

// The form of a field that no prototype authors.
struct MatchOnly {};
inline constexpr MatchOnly kMatchOnly{};

// `f(name, field)` for every field of the list, in its order. The list is
// read with P = the record itself: its authored forms name its own members.
template <class R, class F>
void ForEachListedField(const R& record, F&& f) {
  R::template Fields<R>([&](const char* name, auto member, auto) { f(name, record.*member); });
}

template <class T>
concept FieldListed = requires(const T& t) {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
  t.ForEachField([](const char*, const auto&) {});
};

// FNV-1a of the type name: a fixed seed per type.
constexpr uint64_t HashSeedOf(std::string_view name) {
  uint64_t h = 14695981039346656037ULL;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
  return h;
}

// A field's hash: the platform's for its own kinds, and for the two kinds
// the game adds to them.
constexpr uint64_t HashOfField(const sim::Button& b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(b.last_press)) * 31 +
          static_cast<uint32_t>(b.last_release)) * 31 + static_cast<uint32_t>(b.current);
}
constexpr uint64_t HashOfField(Bool32 b) { return FieldHash(b); }
template <class T>
constexpr uint64_t HashOfField(const T& v) {
  return sim::HashOf(v);
}

inline void DumpValue(std::string& out, const sim::Button& b) {
  out += "button(";
  sim::AppendValue(out, b.last_press);
  out += ", ";
  sim::AppendValue(out, b.last_release);
  out += ", ";
  sim::AppendValue(out, b.current);
  out += ')';
}
inline void DumpValue(std::string& out, Bool32 b) { AppendValue(out, b); }
template <class T>
void DumpValue(std::string& out, const T& v) {
  sim::AppendValue(out, v);
}

template <FieldListed T>
uint64_t FieldHash(const T& record) {
  uint64_t h = HashSeedOf(T::kTypeName);
  record.ForEachField([&](const char*, const auto& field) { h = h * 31 + HashOfField(field); });
  return h;
}

template <FieldListed T>
void AppendDump(std::string& out, const T& record) {
  record.ForEachField([&](const char* name, const auto& field) {
    out += ' ';
    out += name;
    out += '=';
    DumpValue(out, field);
  });
}

}  // namespace ts
