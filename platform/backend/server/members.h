// Reading request members for the backend's routes, on top of the hosted
// server's readers. Every refusal is a BAD_REQUEST with no change.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace backend::server {

// A text of at most `limit` bytes without control characters (NUL included).
std::string PlainText(const nlohmann::json& body, const std::string& key, std::size_t limit, bool required = false);
// A device or custom id: 1 to 128 bytes, no control characters; a device id
// may not end in "-" (a device that gave no vendor id).
std::string IdentityId(const nlohmann::json& body, const std::string& key, bool device);
// A list of 1 to `limit` user ids (texts), duplicates dropped, order kept.
std::vector<std::string> UserIds(const nlohmann::json& body, const std::string& key, std::size_t limit,
                                 bool allowEmpty = false);
// A page size: absent gives `fallback`; else 1 to `limit`.
int PageLimit(const nlohmann::json& body, int fallback, int limit);
// A 64-bit integer written as decimal text ("" or absent gives 0).
std::int64_t DecimalMember(const nlohmann::json& body, const std::string& key);

}  // namespace backend::server
