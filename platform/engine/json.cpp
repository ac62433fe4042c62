#include "platform/engine/json.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

// A duplicate key keeps its first place and takes its last value, as the
// ordered object's own insert does. Members are appended as they come and
// the duplicates are found when the object closes, by sorting the keys'
// hashes: time near-linear in the members, where looking each key up in the
// ordered object as it comes would be quadratic.
void MergeDuplicateKeys(Json::object_t& object) {
  const std::size_t n = object.size();
  if (n < 2) return;
  std::vector<std::pair<uint64_t, uint32_t>> keys;  // hash, position
  keys.reserve(n);
  uint32_t position = 0;
  for (const auto& member : object) keys.emplace_back(std::hash<std::string_view>{}(member.first), position++);
  std::sort(keys.begin(), keys.end());
  const auto at = [&](uint32_t p) { return object.begin() + static_cast<std::ptrdiff_t>(p); };
  std::vector<bool> dropped;
  for (std::size_t run = 0; run < n;) {
    std::size_t end = run + 1;
    while (end < n && keys[end].first == keys[run].first) ++end;
    if (end - run > 1) {
      // Equal hashes: by key, then position (keys that only share a hash
      // sort apart, so crafted collisions cost a sort, not a square).
      std::sort(keys.begin() + static_cast<std::ptrdiff_t>(run), keys.begin() + static_cast<std::ptrdiff_t>(end),
                [&](const auto& a, const auto& b) {
                  const int order = at(a.second)->first.compare(at(b.second)->first);
                  return order != 0 ? order < 0 : a.second < b.second;
                });
      // Of each key the earliest keeps its place and takes the last value.
      for (std::size_t first = run; first < end;) {
        std::size_t last = first;
        while (last + 1 < end && at(keys[last + 1].second)->first == at(keys[first].second)->first) ++last;
        if (last > first) {
          if (dropped.empty()) dropped.assign(n, false);
          for (std::size_t k = first + 1; k <= last; ++k) dropped[keys[k].second] = true;
          at(keys[first].second)->second = std::move(at(keys[last].second)->second);
        }
        first = last + 1;
      }
    }
    run = end;
  }
  if (dropped.empty()) return;
  Json::object_t kept;
  for (uint32_t p = 0; p < n; ++p)
    if (!dropped[p]) kept.Json::object_t::Container::emplace_back(at(p)->first, std::move(at(p)->second));
  object = std::move(kept);
}

// Builds the value from the parser's events.
class Builder {
 public:
  explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool value) { return Put(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(Json(value)); }
  bool string(Json::string_t& value) { return Put(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Put(Json::binary(value)); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() {
    MergeDuplicateKeys(open_.back().value->get_ref<Json::object_t&>());
    return Close();
  }
  bool end_array() { return Close(); }
  bool key(Json::string_t& value) {
    key_ = std::move(value);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = std::string("malformed JSON: ") + e.what();
    return false;
  }

  Json& root() { return root_; }
  const std::string& error() const { return error_; }

 private:
  struct Open_ {
    Json* value;
  };

  // Where the next value goes; null for the top level.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Open_& top = open_.back();
    if (top.value->is_array()) {
      auto& array = top.value->get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    auto& object = top.value->get_ref<Json::object_t&>();
    // Appended without the ordered object's search for the key (a vector
    // underneath); duplicates are merged when the object closes.
    object.Json::object_t::Container::emplace_back(std::move(key_), std::move(value));
    return &object.back().second;
  }

  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json value) {
    if (static_cast<int>(open_.size()) >= maxDepth_) {
      error_ = "JSON nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    // The parent is not touched again until this one closes, so the
    // pointer into it stays valid.
    open_.push_back({Place(std::move(value))});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  int maxDepth_;
  Json root_;
  std::vector<Open_> open_;
  std::string key_;
  std::string error_;
};

}  // namespace

Result<Json> ParseJson(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    return Error{"JSON text of " + std::to_string(text.size()) + " bytes is over the " +
                 std::to_string(limits.maxBytes) + " bytes this document may hold"};
  Builder builder(limits.maxDepth);
  try {
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
      return Error{builder.error().empty() ? std::string("malformed JSON") : builder.error()};
    }
  } catch (const std::exception& e) {
    return Error{std::string("malformed JSON: ") + e.what()};
  }
  return std::move(builder.root());
}

std::string DumpJson(const Json& value) {
  try {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";  // not reached with the replacing handler
  }
}

}  // namespace engine
