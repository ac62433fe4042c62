// Analytics records: every event is a plain record derived from
// analytics_event that names its event and lists its parameters once, in
// declaration order, through the field visitor:
//
//   struct rate_us : Analytics::analytics_event {
//     static constexpr const char* kEventName = "rate_us";
//     int32_t rating = 0;
//     template <class Self, class Visitor>
//     static void Fields(Self& self, Visitor& v) { v("rating", self.rating); }
//   };
//   Analytics::Utils::EmitEvent(rate_us{.rating = 5});
//
// Parameters are 32-bit integers, booleans or texts.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ts::Analytics {

// The base of every analytics record; no fields of its own.
struct analytics_event {};

using ParameterValue = std::variant<int32_t, bool, std::string>;

struct Parameter {
  std::string name;
  ParameterValue value;
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

// One event as the pipeline carries it.
struct Event {
  std::string name;
  std::vector<Parameter> parameters;
  friend bool operator==(const Event&, const Event&) = default;
};

template <class R>
concept Record = std::is_base_of_v<analytics_event, R> && requires { R::kEventName; };

namespace detail {

struct ParameterCollector {
  std::vector<Parameter>* out;
  template <class F>
  void operator()(const char* name, const F& field) {
    static_assert(std::is_same_v<F, int32_t> || std::is_same_v<F, bool> || std::is_same_v<F, std::string>,
                  "analytics parameters are int32_t, bool or std::string");
    out->push_back({name, ParameterValue(field)});
  }
};

}  // namespace detail

template <Record R>
Event ToEvent(const R& record) {
  Event event{R::kEventName, {}};
  detail::ParameterCollector collect{&event.parameters};
  R::Fields(record, collect);
  return event;
}

// Hands an event to the analytics pipeline (queued there until the hosted
// services are up). Without a pipeline the event is dropped; nothing fails
// towards the caller.
void EmitEvent(Event event);

struct Utils {
  template <Record R>
  static void EmitEvent(const R& record) {
    Analytics::EmitEvent(ToEvent(record));
  }
};

}  // namespace ts::Analytics
