/*
 * Converts relay values, tables and event contents to JSON and back. Every relay value has a JSON
 * form, but JSON that fits no relay value comes back as nullopt, and one such entry refuses its
 * whole table.
 */
#include "platform/relay/testing/table_json.h"

#include <limits>

namespace relay::testing {

nlohmann::json ToJson(const Value& value) {
  if (auto* b = std::get_if<bool>(&value)) return *b;
  if (auto* i = std::get_if<int32_t>(&value)) return *i;
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  // The only alternative left is monostate.
  return nullptr;
}

nlohmann::json ToJson(const Table& table) {
  // Made an object up front, so an empty table gives {} and not null.
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : table) json[key] = ToJson(value);
  return json;
}

nlohmann::json ToJson(const EventContent& content) {
  if (auto* table = std::get_if<Table>(&content)) return ToJson(*table);
  return ToJson(std::get<Value>(content));
}

std::optional<Value> ValueFromJson(const nlohmann::json& json) {
  // Null is a value of its own, so the optional is filled, unlike the nullopt of a refusal.
  if (json.is_null()) return Value{};
  if (json.is_boolean()) return Value{json.get<bool>()};
  if (json.is_string()) return Value{json.get<std::string>()};
  if (json.is_number_integer()) {
    int64_t n = json.get<int64_t>();
    // Checked in 64 bits before narrowing: 2147483648 is refused instead of wrapping to a negative
    // number.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return Value{static_cast<int32_t>(n)};
  }
  return std::nullopt;
}

std::optional<Table> TableFromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  Table table;
  for (const auto& [key, item] : json.items()) {
    auto value = ValueFromJson(item);
    if (!value) return std::nullopt;
    table[key] = std::move(*value);
  }
  return table;
}

std::optional<EventContent> ContentFromJson(const nlohmann::json& json) {
  std::optional<EventContent> content;
  if (json.is_object()) {
    // A refused table leaves `content` empty, which passes the refusal on.
    if (auto table = TableFromJson(json)) content.emplace(std::in_place_type<Table>, std::move(*table));
  } else if (auto value = ValueFromJson(json)) {
    content.emplace(std::in_place_type<Value>, std::move(*value));
  }
  return content;
}

}  // namespace relay::testing
