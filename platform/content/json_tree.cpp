/*
 * Turns JSON text into a JsonNode tree by letting nlohmann's SAX parser call back into a builder,
 * event by event. A stack of open containers tells where the next value goes: the start of an
 * object or list pushes one, its end pops it, and other values are placed without touching the
 * stack. A callback that returns false stops the parse, and the caller's tree is replaced only
 * once the whole text has been accepted.
 */
#include "platform/content/json_tree.h"

#include <set>

#include <nlohmann/json.hpp>

namespace content {
namespace {

// Builds the tree from nlohmann's SAX events, which hand over each number's text.
class TreeBuilder {
 public:
  using json = nlohmann::json;

  TreeBuilder(JsonNode& root, std::string& error) : root_(root), error_(error) {}

  bool null() { return Value(JsonNode{}); }
  bool boolean(bool v) {
    JsonNode n;
    n.type = JsonNode::Type::kBool;
    n.boolean = v;
    return Value(std::move(n));
  }
  // Integers arrive already parsed and are printed back to text. One that does not fit 64 bits,
  // such as 18446744073709551616, comes through number_float instead, which still has its digits.
  bool number_integer(json::number_integer_t v) { return Number(std::to_string(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return Number(std::to_string(v)); }
  bool number_float(json::number_float_t, const json::string_t& s) {
    // The lexer writes the locale's decimal separator into the token; JSON
    // itself only has '.', so any other separator can be put back.
    std::string digits = s;
    for (char& c : digits) {
      if (c == ',') c = '.';
    }
    return Number(std::move(digits));
  }
  bool string(json::string_t& v) {
    JsonNode n;
    n.type = JsonNode::Type::kString;
    n.text = std::move(v);
    return Value(std::move(n));
  }
  bool binary(json::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(size_t) { return Begin(JsonNode::Type::kObject); }
  bool key(json::string_t& k) {
    Container& o = open_.back();
    // The set takes a copy, so k is still whole for the message and for the move below. The key is
    // stored before its value arrives, which keeps keys[i] paired with items[i].
    if (!o.seenKeys.insert(k).second) return Fail("the key \"" + k + "\" appears twice in one object");
    o.node->keys.push_back(std::move(k));
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Begin(JsonNode::Type::kArray); }
  bool end_array() { return Close(); }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& ex) {
    if (error_.empty()) {
      std::string what = ex.what();
      // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." -> "parse error at ..."
      if (size_t end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos) {
        what = what.substr(end + 2);
      }
      error_ = what;
    }
    return false;
  }

 private:
  struct Container {
    JsonNode* node;
    std::set<std::string> seenKeys;
  };

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Growing parent->items may move the earlier children, but those are closed by then. The
  // pointers in open_ lead only to containers still open, which stay where they are.
  JsonNode* Place(JsonNode&& n) {
    if (open_.empty()) {
      root_ = std::move(n);
      return &root_;
    }
    JsonNode* parent = open_.back().node;
    parent->items.push_back(std::move(n));
    return &parent->items.back();
  }
  bool Value(JsonNode&& n) {
    Place(std::move(n));
    return true;
  }
  bool Number(std::string digits) {
    JsonNode n;
    n.type = JsonNode::Type::kNumber;
    n.text = std::move(digits);
    return Value(std::move(n));
  }
  bool Begin(JsonNode::Type type) {
    // The 64th open container is accepted and the 65th refused.
    if (static_cast<int>(open_.size()) >= kMaxJsonDepth) return Fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    JsonNode n;
    n.type = type;
    // Place has to run before the push, while the parent is still on top of the stack.
    open_.push_back(Container{Place(std::move(n)), {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  JsonNode& root_;
  std::string& error_;
  std::vector<Container> open_;
};

}  // namespace

// A linear search; the result also indexes items. A node that is no object has no keys and gives
// -1.
int JsonNode::Find(std::string_view key) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return static_cast<int>(i);
  }
  return -1;
}

std::string_view TypeName(JsonNode::Type type) {
  switch (type) {
    case JsonNode::Type::kNull: return "null";
    case JsonNode::Type::kBool: return "a boolean";
    case JsonNode::Type::kNumber: return "a number";
    case JsonNode::Type::kString: return "a string";
    case JsonNode::Type::kArray: return "a list";
    case JsonNode::Type::kObject: return "an object";
  }
  return "?";
}

bool ParseJson(std::string_view text, JsonNode& out, std::string& error) {
  error.clear();
  JsonNode root;
  TreeBuilder builder(root, error);
  // The final true makes the parser refuse further content after the document.
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  if (!ok) {
    if (error.empty()) error = "malformed JSON";
    return false;
  }
  out = std::move(root);
  return true;
}

}  // namespace content

