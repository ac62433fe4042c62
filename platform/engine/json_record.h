// The record mapper: plain structs to and from JSON, field by field.
//
// A record lists its fields once, in order, through a visitor:
//
//   struct UserFlags {
//     bool tutorialCompleted = false;
//     bool rateUsRequested = false;
//     template <class Self, class Visitor>
//     static void Fields(Self& self, Visitor& v) {
//       v("tutorialCompleted", self.tutorialCompleted);
//       v("rateUsRequested", self.rateUsRequested);
//     }
//   };
//
// Self is the record or const record, so one listing serves reading, writing
// and any other walk over the fields (analytics parameters, for one).
//
// Field kinds: bool, integers, enums (as integers), float, double,
// std::string, records, std::vector and std::map<std::string, T> of these,
// and std::optional of any of them.
//
// Writing (ToJson): compact, in declaration order; an empty optional is left
// out; floats take their shortest round-trip form (0.1f is written 0.1);
// invalid UTF-8 becomes U+FFFD; non-finite numbers are written as null.
// Reading (FromJson): members match by exact name; unknown members are
// ignored; a missing or null member reads as zero (false, 0, "", empty,
// absent), not as the field's default; a member of the wrong type or an
// integer out of range fails and names the member. Nothing throws.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/result.h"

namespace engine {

namespace detail {

struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) {}
};

}  // namespace detail

template <class T>
concept JsonRecord = requires(T& t, detail::FieldProbe& probe) { T::Fields(t, probe); };

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

inline Json FloatToJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
  double d = 0;
  std::from_chars(buffer, end, d);
  return d;
}

template <class T>
Json WriteValue(const T& value);

struct FieldWriter {
  Json* object;
  template <class F>
  void operator()(const char* name, const F& field) {
    if constexpr (IsOptional<F>::value) {
      if (field) (*object)[name] = WriteValue(*field);
    } else {
      (*object)[name] = WriteValue(field);
    }
  }
};

template <class T>
Json WriteValue(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value;
  } else if constexpr (kIsInteger<T>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (IsOptional<T>::value) {
    return value ? WriteValue(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json array = Json::array();
    for (const auto& element : value) {
      using E = typename T::value_type;
      array.push_back(WriteValue(static_cast<const E&>(element)));
    }
    return array;
  } else if constexpr (IsStringMap<T>::value) {
    Json object = Json::object();
    for (const auto& [key, element] : value) object[key] = WriteValue(element);
    return object;
  } else if constexpr (JsonRecord<T>) {
    Json object = Json::object();
    FieldWriter writer{&object};
    T::Fields(value, writer);
    return object;
  } else {
    static_assert(sizeof(T) == 0, "this field type has no JSON form");
  }
}

template <class T>
void Zero(T& value);

struct FieldZeroer {
  template <class F>
  void operator()(const char*, F& field) {
    Zero(field);
  }
};

template <class T>
void Zero(T& value) {
  if constexpr (JsonRecord<T>) {
    FieldZeroer zeroer;
    T::Fields(value, zeroer);
  } else {
    value = T{};
  }
}

inline std::string KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
  }
}

inline Error MemberError(const std::string& path, const std::string& what) {
  return Error{"member \"" + path + "\": " + what};
}

inline Error WrongType(const std::string& path, const char* expected, const Json& got) {
  return MemberError(path, std::string("expected ") + expected + ", got " + KindOf(got));
}

template <class I>
Result<void> ReadInteger(const Json& j, I& out, const std::string& path) {
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))
      return MemberError(path, std::to_string(u) + " is out of range");
    out = static_cast<I>(u);
    return {};
  }
  if (j.is_number_integer()) {
    auto s = j.get<std::int64_t>();
    bool fits;
    if constexpr (std::is_signed_v<I>) {
      fits = s >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
             s <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
    } else {
      fits = s >= 0 && static_cast<std::uint64_t>(s) <= std::numeric_limits<I>::max();
    }
    if (!fits) return MemberError(path, std::to_string(s) + " is out of range");
    out = static_cast<I>(s);
    return {};
  }
  return WrongType(path, "an integer", j);
}

template <class T>
Result<void> ReadValue(const Json& j, T& out, const std::string& path);

struct FieldReader {
  const Json* object;
  const std::string* prefix;
  Result<void> status;

  template <class F>
  void operator()(const char* name, F& field) {
    if (!status.ok()) return;
    auto it = object->find(name);
    if (it == object->end() || it->is_null()) {
      Zero(field);
      return;
    }
    std::string path = prefix->empty() ? std::string(name) : *prefix + "." + name;
    status = ReadValue(*it, field, path);
  }
};

template <class T>
Result<void> ReadValue(const Json& j, T& out, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return WrongType(path, "a boolean", j);
    out = j.get<bool>();
    return {};
  } else if constexpr (kIsInteger<T>) {
    return ReadInteger(j, out, path);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    auto status = ReadInteger(j, raw, path);
    if (status.ok()) out = static_cast<T>(raw);
    return status;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return WrongType(path, "a number", j);
    double d = j.get<double>();
    if constexpr (std::is_same_v<T, float>) {
      // Up to half a unit above the largest float still rounds to it.
      constexpr double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
      if (!(std::fabs(d) < kLimit)) return MemberError(path, "number is out of range");
    }
    out = static_cast<T>(d);
    return {};
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return WrongType(path, "a string", j);
    out = j.get<std::string>();
    return {};
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return {};
    }
    typename T::value_type inner{};
    auto status = ReadValue(j, inner, path);
    if (status.ok()) out = std::move(inner);
    return status;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return WrongType(path, "an array", j);
    T result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type element{};
      if (j[i].is_null()) {
        Zero(element);
      } else {
        auto status = ReadValue(j[i], element, path + "[" + std::to_string(i) + "]");
        if (!status.ok()) return status;
      }
      result.push_back(std::move(element));
    }
    out = std::move(result);
    return {};
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) return WrongType(path, "an object", j);
    T result;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type element{};
      if (it->is_null()) {
        Zero(element);
      } else {
        auto status = ReadValue(*it, element, path + "." + it.key());
        if (!status.ok()) return status;
      }
      result[it.key()] = std::move(element);
    }
    out = std::move(result);
    return {};
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) return WrongType(path.empty() ? std::string("(top level)") : path, "an object", j);
    FieldReader reader{&j, &path, {}};
    T::Fields(out, reader);
    return reader.status;
  } else {
    static_assert(sizeof(T) == 0, "this field type has no JSON form");
  }
}

}  // namespace detail

template <JsonRecord T>
Json ToJsonValue(const T& record) {
  return detail::WriteValue(record);
}

template <JsonRecord T>
std::string ToJson(const T& record) {
  return DumpJson(ToJsonValue(record));
}

// Fields the record does not list keep their defaults.
template <JsonRecord T>
Result<T> FromJsonValue(const Json& value) {
  T record{};
  auto status = detail::ReadValue(value, record, std::string());
  if (!status.ok()) return status.error();
  return record;
}

template <JsonRecord T>
Result<T> FromJson(std::string_view text, const JsonLimits& limits = {}) {
  auto parsed = ParseJson(text, limits);
  if (!parsed.ok()) return parsed.error();
  return FromJsonValue<T>(parsed.value());
}

}  // namespace engine
