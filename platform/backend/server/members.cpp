/*
 * Turns members of a request's JSON body into checked C++ values, or throws BadRequest naming the
 * member at fault. The text readers build on one another: IdentityId goes through PlainText,
 * which, like DecimalMember, starts from the hosted reader with a size limit. Nothing here keeps
 * state, so the calls may come in any order.
 */
#include "platform/backend/server/members.h"

#include <algorithm>
#include <charconv>

#include "platform/backend/server/api_error.h"
#include "platform/hosted/members.h"

namespace backend::server {

std::string PlainText(const nlohmann::json& body, const std::string& key, std::size_t limit, bool required) {
  std::string text = hosted::TextMember(body, key, limit, required);
  for (unsigned char c : text) {
    // The bytes are read as unsigned, so UTF-8 text passes; in a signed char its bytes above 0x7f
    // would be negative and fall below 0x20.
    if (c < 0x20 || c == 0x7f) throw BadRequest("\"" + key + "\" holds a control character");
  }
  return text;
}

std::string IdentityId(const nlohmann::json& body, const std::string& key, bool device) {
  std::string id = PlainText(body, key, 128, true);
  if (id.empty()) throw BadRequest("\"" + key + "\" is empty");
  if (device && id.back() == '-') throw BadRequest("\"" + key + "\" has no vendor id after its \"-\"");
  return id;
}

std::vector<std::string> UserIds(const nlohmann::json& body, const std::string& key, std::size_t limit,
                                 bool allowEmpty) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_array()) throw BadRequest("\"" + key + "\" must be a list of user ids");
  // The limit counts the ids as sent, before duplicates go: 101 equal ids are refused at a limit
  // of 100.
  if (found->size() > limit) throw BadRequest("\"" + key + "\" holds more than " + std::to_string(limit) + " ids");
  if (found->empty() && !allowEmpty) throw BadRequest("\"" + key + "\" is empty");
  std::vector<std::string> ids;
  for (const auto& id : *found) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty() || id.get_ref<const std::string&>().size() > 128)
      throw BadRequest("\"" + key + "\" must hold ids of 1 to 128 bytes");
    if (std::find(ids.begin(), ids.end(), id.get<std::string>()) == ids.end()) ids.push_back(id.get<std::string>());
  }
  return ids;
}

int PageLimit(const nlohmann::json& body, int fallback, int limit) {
  auto value = hosted::IntMember(body, "limit");
  if (!value) return fallback;
  if (*value < 1 || *value > limit) throw BadRequest("\"limit\" must be 1 to " + std::to_string(limit));
  return static_cast<int>(*value);
}

std::int64_t DecimalMember(const nlohmann::json& body, const std::string& key) {
  std::string text = hosted::TextMember(body, key, 32);
  if (text.empty()) return 0;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: overflow is reported in `error`, while "12x" parses as 12 without error
  // and only leaves `end` short of the text's end. A leading space or "+" is an error too.
  if (error != std::errc() || end != text.data() + text.size())
    throw BadRequest("\"" + key + "\" must be a 64-bit integer in decimal text");
  return value;
}

}  // namespace backend::server
