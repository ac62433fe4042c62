/*
 * Reads single members of a function's data with checks on type and size, and builds the error
 * body. The readers share one pattern: absent and null count as the same, and a wrong type throws
 * BadRequest. Handlers should therefore read their members before they change anything.
 */
#include "platform/hosted/members.h"

namespace hosted {

// required asks only for presence: an empty string passes, and its meaning is left to the caller.
// The limit counts bytes, not characters, so "é" in UTF-8 takes two; a text of exactly limit bytes
// is accepted.
std::string TextMember(const nlohmann::json& data, const std::string& key, std::size_t limit, bool required) {
  auto found = data.find(key);
  if (found == data.end() || found->is_null()) {
    if (required) throw BadRequest("\"" + key + "\" is missing");
    return "";
  }
  if (!found->is_string()) throw BadRequest("\"" + key + "\" must be a string");
  const auto& text = found->get_ref<const std::string&>();
  if (text.size() > limit) throw BadRequest("\"" + key + "\" is longer than " + std::to_string(limit) + " bytes");
  return text;
}

std::optional<bool> BoolMember(const nlohmann::json& data, const std::string& key) {
  auto found = data.find(key);
  if (found == data.end() || found->is_null()) return std::nullopt;
  if (!found->is_boolean()) throw BadRequest("\"" + key + "\" must be true or false");
  return found->get<bool>();
}

std::optional<std::int64_t> IntMember(const nlohmann::json& data, const std::string& key) {
  auto found = data.find(key);
  if (found == data.end() || found->is_null()) return std::nullopt;
  if (!found->is_number_integer()) throw BadRequest("\"" + key + "\" must be an integer");
  // Without this test 9223372036854775808, one above the largest int64_t, would wrap to a negative
  // number.
  if (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    throw BadRequest("\"" + key + "\" is out of range");
  return found->get<std::int64_t>();
}

nlohmann::json TextMapMember(const nlohmann::json& data, const std::string& key, std::size_t limit) {
  auto found = data.find(key);
  if (found == data.end() || found->is_null()) return nlohmann::json::object();
  if (!found->is_object()) throw BadRequest("\"" + key + "\" must be a map of texts");
  for (const auto& [name, value] : found->items()) {
    if (!value.is_string()) throw BadRequest("\"" + key + "\" must be a map of texts");
  }
  // Measures the compact JSON text, with quotes and braces: {"a":"b"} counts as 9 bytes.
  if (found->dump().size() > limit) throw BadRequest("\"" + key + "\" is larger than " + std::to_string(limit) + " bytes");
  return *found;
}

net::HttpResponse ErrorResponse(int status, const std::string& message) {
  return net::HttpResponse::Json(status, {{"error", {{"status", status}, {"message", message}}}});
}

}  // namespace hosted
