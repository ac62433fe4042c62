/*
 * Turns an event into text by matching its id against the list of game event types, then walking
 * the matched type's field table. DescribeEvent starts the search, DescribeAny finds the type,
 * Describe visits its fields and Append picks a format for each value from its C++ type, at
 * compile time. Nothing is kept between calls; the shared data are two constant name tables.
 */
#include "apps/turfstorm/event_text.h"

#include <tuple>
#include <type_traits>

#include "platform/sim/fp_decimal.h"
#include "simulation/map/enum_names.h"
#include "simulation/events/events.h"

namespace runner {
namespace {

// Indexed by the numeric value of ts::EBadges, so the order here must follow that enumeration.
constexpr std::string_view kBadgeNames[] = {
    "Assist", "Goal", "AerialGoal", "LobGoal", "HatTrick", "MVP",      "OvertimeGoal", "Save",
    "Steal",  "Win",  "Lose",       "Stomp",   "Dodge",    "Knockback", "TapPass",     "OnFire",
};
constexpr std::string_view kStatNames[] = {"Goals", "Saves", "Assists", "Steals"};

template <class E>
concept HasEnumNames = requires(E e) { ts::EnumNames(e); };

// The order of the branches matters: badges and stats are enumerations too and must be caught
// before the general enum cases. kind only matters for int32_t, where a 2 prints as "P2" for a
// player field and as "2" for others.
void Append(std::string& out, ts::EventFieldKind kind, const auto& v) {
  using T = std::decay_t<decltype(v)>;
  if constexpr (std::is_same_v<T, const sim::Frame*>) {
    // The log gives the tick instead.
  } else if constexpr (std::is_same_v<T, sim::EntityRef>) {
    out += v.IsValid() ? "e" + std::to_string(v.index) : "none";
  } else if constexpr (std::is_same_v<T, int32_t>) {
    out += (kind == ts::EventFieldKind::Player ? "P" : "") + std::to_string(v);
  } else if constexpr (std::is_same_v<T, ts::Bool32>) {
    out += v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, sim::FP>) {
    out += sim::FormatDecimal(v);
  } else if constexpr (std::is_same_v<T, sim::FPVector2>) {
    out += "(" + sim::FormatDecimal(v.x) + ", " + sim::FormatDecimal(v.y) + ")";
  } else if constexpr (std::is_same_v<T, sim::FPVector3>) {
    out += "(" + sim::FormatDecimal(v.x) + ", " + sim::FormatDecimal(v.y) + ", " + sim::FormatDecimal(v.z) + ")";
  } else if constexpr (std::is_same_v<T, ts::EBadges>) {
    out += BadgeName(v);
  } else if constexpr (std::is_same_v<T, ts::EScoreboardStats>) {
    out += StatName(v);
  } else if constexpr (std::is_enum_v<T> && HasEnumNames<T>) {
    const auto raw = static_cast<int32_t>(v);
    // A value that is not in the list falls through to its number.
    for (const sim::EnumName& n : ts::EnumNames(v))
      if (n.value == raw) {
        out += n.name;
        return;
      }
    out += std::to_string(raw);
  } else if constexpr (std::is_enum_v<T>) {
    out += std::to_string(static_cast<int32_t>(v));
  } else if constexpr (std::is_same_v<T, ts::TeamName>) {
    out += "\"" + std::string(v.View()) + "\"";
  } else {
    // Asset references and records: as the frame dump writes them.
    ts::DumpValue(out, v);
  }
}

template <class E>
std::string Describe(const sim::EventBase& base) {
  // The cast is unchecked. It holds because DescribeAny calls this only when the event's id equals
  // E::ID.
  const E& e = static_cast<const E&>(base);
  std::string out = E::kTypeName;
  out += '(';
  bool first = true;
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              // This return leaves only the inner lambda, so one field is skipped. It comes before
              // first is touched, so a leading frame field causes no stray comma.
              if (field.kind == ts::EventFieldKind::Frame) return;
              if (!first) out += ", ";
              first = false;
              out += field.name;
              out += '=';
              Append(out, field.kind, e.*field.member);
            }(),
            ...);
      },
      ts::AllFields<E>());
  out += ')';
  return out;
}

template <class... Es>
std::string DescribeAny(const sim::EventBase& e, ts::EventTypeList<Es...>) {
  // This text stays if no type matches: an unlisted id 900 gives "event 900". The fold below tries
  // the types in turn, and || ends it at the first match.
  std::string out = "event " + std::to_string(e.id);
  (void)((e.id == Es::ID && (out = Describe<Es>(e), true)) || ...);
  return out;
}

}  // namespace

std::string DescribeEvent(const sim::EventBase& e) { return DescribeAny(e, ts::GameEventTypes{}); }

std::string_view BadgeName(ts::EBadges badge) {
  // As size_t a negative value becomes very large, so the one comparison below covers both ends.
  const auto i = static_cast<size_t>(badge);
  return i < std::size(kBadgeNames) ? kBadgeNames[i] : "?";
}

std::string_view StatName(ts::EScoreboardStats stat) {
  const auto i = static_cast<size_t>(stat);
  // 3 gives "Steals", 4 is past the table and gives "?".
  return i < std::size(kStatNames) ? kStatNames[i] : "?";
}

}  // namespace runner
