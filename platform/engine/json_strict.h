// StrictFromJson: FromJson for authored content that must not carry members
// its record does not list (a misspelt key would otherwise pass unnoticed).
// The first unknown member fails, named by its path ("tracks[1].curv").
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json_record.h"

namespace engine {

namespace detail {

// Declared ahead because MemberChecker calls it while the definition below in turn uses
// MemberChecker.
template <class T>
Result<void> CheckMembers(const Json& j, const std::string& path);

// An empty prefix means the top level and adds no leading dot; "tracks[1]" and "curv" give
// "tracks[1].curv".
inline std::string MemberPath(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "." + name;
}

// The visitor handed to a record's Fields: it collects the listed names and checks each present
// member's value on the way. The two pointers are borrowed and must outlive the Fields call.
struct MemberChecker {
  const Json* object;
  const std::string* prefix;
  std::vector<std::string> names;
  Result<void> status;

  template <class F>
  void operator()(const char* name, F&) {
    // Recorded before the early returns, so an absent or null member still counts as listed.
    names.emplace_back(name);
    // Keeps the first failure; later members must not overwrite it.
    if (!status.ok()) return;
    auto it = object->find(name);
    if (it == object->end() || it->is_null()) return;
    status = CheckMembers<F>(*it, MemberPath(*prefix, name));
  }
};

template <class T>
Result<void> CheckMembers(const Json& j, const std::string& path) {
  if constexpr (IsOptional<T>::value) {
    return CheckMembers<typename T::value_type>(j, path);
  } else if constexpr (IsVector<T>::value) {
    // A value of the wrong kind passes here, since this walk looks only for unknown names.
    // FromJsonValue reads the same value afterwards.
    if (!j.is_array()) return {};
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto status = CheckMembers<typename T::value_type>(j[i], path + "[" + std::to_string(i) + "]");
      if (!status.ok()) return status;
    }
    return {};
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) return {};
    // Map keys are data, so none of them is unknown; only the values are checked.
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto status = CheckMembers<typename T::mapped_type>(*it, path + "." + it.key());
      if (!status.ok()) return status;
    }
    return {};
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) return {};
    // The probe only lends its member types to the checker, which ignores the values. T must
    // therefore be default constructible.
    T probe{};
    MemberChecker checker{&j, &path, {}, {}};
    T::Fields(probe, checker);
    if (!checker.status.ok()) return checker.status;
    // Runs after the nested checks, so with neither name listed, {"x":1,"badge":{"y":2}} reports
    // "badge.y" before "x".
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(checker.names.begin(), checker.names.end(), it.key()) == checker.names.end())
        return MemberError(MemberPath(path, it.key()), "unknown member");
    }
    return {};
  } else {
    return {};
  }
}

}  // namespace detail

template <JsonRecord T>
Result<T> StrictFromJsonValue(const Json& value) {
  // The whole tree is checked before conversion, so an unknown member is reported ahead of a wrong
  // type elsewhere.
  auto known = detail::CheckMembers<T>(value, std::string());
  if (!known.ok()) return known.error();
  return FromJsonValue<T>(value);
}

template <JsonRecord T>
Result<T> StrictFromJson(std::string_view text) {
  auto parsed = ParseJson(text);
  if (!parsed.ok()) return parsed.error();
  return StrictFromJsonValue<T>(parsed.value());
}

}  // namespace engine
