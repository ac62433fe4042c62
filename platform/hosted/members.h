// Reading the members of a function's "data" map. A member of the wrong type
// or over its size throws BadRequest, which the server answers with 400 and
// no change.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/net/http_message.h"

namespace hosted {

struct BadRequest : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A text member; absent or null gives "" (or BadRequest when required).
std::string TextMember(const nlohmann::json& data, const std::string& key, std::size_t limit = 1024,
                       bool required = false);
std::optional<bool> BoolMember(const nlohmann::json& data, const std::string& key);
std::optional<std::int64_t> IntMember(const nlohmann::json& data, const std::string& key);
// A map of text to text (absent: empty).
nlohmann::json TextMapMember(const nlohmann::json& data, const std::string& key, std::size_t limit);

// {"error": {"status", "message"}}, the body of every refusal.
net::HttpResponse ErrorResponse(int status, const std::string& message);

}  // namespace hosted
