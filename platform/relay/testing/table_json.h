// Relay values, tables and event contents as JSON, for the probe's command
// lines and output and the scripted client's call log: null, true, 7 and
// "text"; a table is an object. Integers outside 32 bits, fractions, arrays
// and nested objects have no relay value.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/relay/room_messages.h"

namespace relay::testing {

nlohmann::json ToJson(const Value& value);
nlohmann::json ToJson(const Table& table);
nlohmann::json ToJson(const EventContent& content);
std::optional<Value> ValueFromJson(const nlohmann::json& json);
std::optional<Table> TableFromJson(const nlohmann::json& json);
// An object is a table, anything else a value.
std::optional<EventContent> ContentFromJson(const nlohmann::json& json);

}  // namespace relay::testing
