// JsonNode: a parsed JSON document that keeps every number as its text, so
// that fixed-point fields are converted exactly from the decimal digits the
// author wrote and never pass through a binary floating-point value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct JsonNode {
  enum class Type : uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };

  Type type = Type::kNull;
  bool boolean = false;
  std::string text;               // a number's text, or a string's value
  std::vector<JsonNode> items;    // array elements, or object values
  std::vector<std::string> keys;  // object keys, one per item, in file order

  // The index of an object's member, or -1.
  int Find(std::string_view key) const;
};

std::string_view TypeName(JsonNode::Type type);

// Parses a whole document. Refuses malformed JSON (the message gives line
// and column), a key repeated within one object, and nesting deeper than
// kMaxJsonDepth.
constexpr int kMaxJsonDepth = 64;
bool ParseJson(std::string_view text, JsonNode& out, std::string& error);

}  // namespace content
