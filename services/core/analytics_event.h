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
// A field is a bool, an int32_t, a float, a double, a text (std::string, or
// std::optional<std::string> where a text may be missing), an enumeration
// with a name function `AnalyticsName(E)` found by argument lookup, or a
// std::vector of these (in a std::optional where the array may be missing).
// A field of any other kind does not compile, so such an event can never be
// built. The event keeps the typed values until it is sent; the hosted
// service's parameter kinds are made at the send (analytics_parameters.h).
// An array field gives one parameter per element, named "field_0",
// "field_1", ...
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ts::Analytics {

// The base of every analytics record; no fields of its own.
struct analytics_event {};

// A text field that holds no text; sent as the empty text.
struct NoText {
  friend bool operator==(const NoText&, const NoText&) = default;
};
// An enumeration's value as sent: its name, never cut.
struct EnumName {
  std::string name;
  friend bool operator==(const EnumName&, const EnumName&) = default;
};

using ParameterValue = std::variant<int32_t, bool, std::string, float, double, NoText, EnumName>;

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

// The kinds a field may have.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
  { AnalyticsName(value) } -> std::convertible_to<std::string_view>;
};
template <class T>
concept ScalarField = std::same_as<T, bool> || std::same_as<T, int32_t> || std::same_as<T, float> ||
                      std::same_as<T, double> || std::same_as<T, std::string> ||
                      std::same_as<T, std::optional<std::string>> || NamedEnum<T>;

namespace detail {
template <class T>
struct ArrayOf {
  static constexpr bool kArray = false;
};
template <class E>
struct ArrayOf<std::vector<E>> {
  static constexpr bool kArray = ScalarField<E>;
};
template <class E>
struct ArrayOf<std::optional<std::vector<E>>> {
  static constexpr bool kArray = ScalarField<E>;
};
}  // namespace detail

template <class T>
concept ArrayField = detail::ArrayOf<T>::kArray;
template <class T>
concept FieldKind = ScalarField<T> || ArrayField<T>;

namespace detail {

template <ScalarField F>
ParameterValue ValueOf(const F& field) {
  if constexpr (std::same_as<F, std::optional<std::string>>) {
    return field ? ParameterValue(*field) : ParameterValue(NoText{});
  } else if constexpr (NamedEnum<F>) {
    return EnumName{std::string(std::string_view(AnalyticsName(field)))};
  } else {
    return field;
  }
}

struct ParameterCollector {
  std::vector<Parameter>* out;

  template <class F>
  void operator()(const char* name, const F& field) {
    static_assert(FieldKind<F>,
                  "an analytics field is a bool, int32_t, float, double, std::string, std::optional<std::string>, "
                  "an enumeration with AnalyticsName(), or a std::vector (or optional vector) of these");
    if constexpr (ScalarField<F>) {
      out->push_back({name, ValueOf(field)});
    } else if constexpr (requires { field.has_value(); }) {
      if (field) Elements(name, *field);  // a missing array adds nothing
    } else {
      Elements(name, field);
    }
  }

  template <class E>
  void Elements(const char* name, const std::vector<E>& elements) {
    std::string prefix = std::string(name) + "_";
    for (std::size_t i = 0; i < elements.size(); ++i) {
      E element = elements[i];  // std::vector<bool> hands out proxies
      out->push_back({prefix + std::to_string(i), ValueOf(element)});
    }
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
