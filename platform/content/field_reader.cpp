/*
 * Fills an asset from its JSON object by letting the asset visit its own fields: each Visit method
 * takes the member of that name, checks its JSON type and stores the value. A stack of frames
 * tells Take which object or list element is being read, and path_ moves along with it, so errors
 * carry names such as items[0].target. An absent member leaves the field's default, and a member
 * that no visit took is reported when its object ends. The rule parameters are left unnamed and
 * unused: ranges and other field rules are not checked here.
 */
#include "platform/content/field_reader.h"

#include <algorithm>
#include <limits>

#include "platform/sim/entity_prototype.h"
#include "platform/sim/fp_decimal.h"

namespace content {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Accepts plain digits with no sign and no leading zero: "0" passes, while "" and "07" do not. out
// is written only on success.
bool ParseUnsigned(std::string_view text, uint64_t& out) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next digit of
    // 5 gives exactly the largest value and passes; for 6 the bound drops to 1844674407370955160
    // and the number is refused.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

// Checks only the form, at any length, so VisitInt can tell "7.5" (not whole) from "-129" or a far
// longer number (out of range). An exponent counts as not whole, even in "1e3".
bool IsWholeNumberText(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, int64_t& out) {
  const bool negative = !text.empty() && text[0] == '-';
  uint64_t magnitude = 0;
  if (!ParseUnsigned(negative ? text.substr(1) : text, magnitude)) return false;
  // Negative numbers reach one further than positive ones: 9223372036854775808 is allowed only
  // after a minus sign.
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (magnitude > limit) return false;
  // Negated while still unsigned, because the lowest value has no positive counterpart in int64_t
  // and negating it there would overflow.
  out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// Errors are appended to the caller's list, which readers of several files share. layers may be
// null, as it is while the layer tables themselves are read; every layer name then counts as
// unknown.
JsonFieldReader::JsonFieldReader(std::string file, const sim::AssetRegistry& types, const sim::LayerTable* layers,
                                 const std::set<std::string, std::less<>>& assetPaths,
                                 std::vector<sim::AssetError>& errors)
    : file_(std::move(file)), types_(types), layers_(layers), assetPaths_(assetPaths), errors_(errors) {}

void JsonFieldReader::Read(const JsonNode& object, sim::Asset& asset, std::span<const std::string_view> skipKeys) {
  ReadObject(object, [&] { asset.VisitFields(*this); }, skipKeys);
}

// Runs the visits with this object on top of the stack, then reports the members they did not
// take. Nested records come back through here, so frames pile up to the depth of the data.
template <class VisitFields>
void JsonFieldReader::ReadObject(const JsonNode& object, VisitFields&& visitFields,
                                 std::span<const std::string_view> skipKeys) {
  frames_.push_back(Frame{&object, std::vector<bool>(object.keys.size(), false), false});
  visitFields();
  // Moved out before the pop destroys the frame. The pop comes before the loop because an empty
  // stack then means that the object was the asset itself, which picks the word in the message.
  const std::vector<bool> used = std::move(frames_.back().used);
  frames_.pop_back();
  for (size_t i = 0; i < object.keys.size(); ++i) {
    const std::string& key = object.keys[i];
    if (used[i] || std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end()) continue;
    Fail(key, "is not a field of this " + std::string(frames_.empty() ? "asset" : "record"));
  }
}

// Finds the JSON for a field and marks its member as used; null means that it is absent and the
// default stays. The result points into the JSON tree, not into the frame, so it stays valid when
// nested reads grow the stack.
const JsonNode* JsonFieldReader::Take(std::string_view name) {
  Frame& frame = frames_.back();
  // A list element has no key of its own: whatever name the visit passes, the node is the element.
  if (frame.element) return frame.node;
  const int index = frame.node->Find(name);
  if (index < 0) return nullptr;
  frame.used[static_cast<size_t>(index)] = true;
  return &frame.node->items[static_cast<size_t>(index)];
}

void JsonFieldReader::Fail(std::string_view name, std::string message) {
  errors_.push_back(sim::AssetError{file_, path_.Of(name), std::move(message)});
}

bool JsonFieldReader::Expect(std::string_view name, const JsonNode& node, JsonNode::Type type) {
  if (node.type == type) return true;
  Fail(name, "must be " + std::string(TypeName(type)) + ", not " + std::string(TypeName(node.type)));
  return false;
}

bool JsonFieldReader::ReadNumber(std::string_view name, const JsonNode& node, sim::FP& out) {
  if (!Expect(name, node, JsonNode::Type::kNumber)) return false;
  // Parsed from the number's text without passing through a floating-point type, so every device
  // gets the same raw value.
  const sim::DecimalResult parsed = sim::ParseDecimal(node.text);
  if (parsed.error == sim::DecimalError::kOutOfRange) {
    Fail(name, node.text + " is too large for a fixed-point number");
    return false;
  }
  if (!parsed.ok()) {
    Fail(name, "'" + node.text + "' is not a decimal number");
    return false;
  }
  out = parsed.value;
  return true;
}

// All or nothing: out is written only once every number has been read. count must not exceed 4,
// the size of the local buffer.
bool JsonFieldReader::ReadNumbers(std::string_view name, const JsonNode& node, size_t count, sim::FP* out) {
  if (node.type != JsonNode::Type::kArray || node.items.size() != count) {
    Fail(name, "must be a list of " + std::to_string(count) + " numbers");
    return false;
  }
  sim::FP values[4];
  for (size_t i = 0; i < count; ++i) {
    if (!ReadNumber(name, node.items[i], values[i])) return false;
  }
  std::copy(values, values + count, out);
  return true;
}

void JsonFieldReader::VisitFP(std::string_view name, sim::FP& v, const sim::FPRule&) {
  const JsonNode* node = Take(name);
  if (node != nullptr) ReadNumber(name, *node, v);
}

void JsonFieldReader::VisitVector2(std::string_view name, sim::FPVector2& v) {
  const JsonNode* node = Take(name);
  sim::FP xy[2];
  if (node != nullptr && ReadNumbers(name, *node, 2, xy)) v = sim::FPVector2{xy[0], xy[1]};
}

void JsonFieldReader::VisitVector3(std::string_view name, sim::FPVector3& v) {
  const JsonNode* node = Take(name);
  sim::FP xyz[3];
  if (node != nullptr && ReadNumbers(name, *node, 3, xyz)) v = sim::FPVector3{xyz[0], xyz[1], xyz[2]};
}

// A curve is a list of keys, each [time, value] or [time, value, inTangent, outTangent].
void JsonFieldReader::VisitCurve(std::string_view name, sim::FPCurve& v) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kArray)) return;
  sim::FPCurve curve;
  for (size_t i = 0; i < node->items.size(); ++i) {
    // While this scope lives, Fail with an empty name reports the key itself, as in ramp[2].
    auto scope = path_.Element(name, i);
    const JsonNode& key = node->items[i];
    const size_t n = key.type == JsonNode::Type::kArray ? key.items.size() : 0;
    if (n != 2 && n != 4) return Fail({}, "must be [time, value] or [time, value, inTangent, outTangent]");
    sim::FP parts[4];
    if (!ReadNumbers({}, key, n, parts)) return;
    // Two keys at one time leave the span between them without length.
    if (curve.count > 0 && curve.count < sim::FPCurve::kMaxKeys &&
        parts[0] == curve.keys[static_cast<size_t>(curve.count - 1)].time)
      return Fail({}, "has the time of the key before it; keys go in strictly ascending time");
    if (!curve.Add(sim::FPCurveKey{parts[0], parts[1], parts[2], parts[3]})) {
      return Fail({}, curve.count == sim::FPCurve::kMaxKeys
                          ? "is one key too many: a curve holds " + std::to_string(sim::FPCurve::kMaxKeys)
                          : "lies before the key ahead of it; keys go in ascending time");
    }
  }
  // Stored only when every key was accepted; a curve with a bad key leaves the field as it was.
  v = curve;
}

void JsonFieldReader::VisitBool(std::string_view name, bool& v) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kBool)) return;
  v = node->boolean;
}

// lo and hi are the limits of the field's own type, such as -128 to 127. A tighter range set by
// the asset is not applied here, so a count of 11 passes even where the most allowed is 10.
void JsonFieldReader::VisitInt(std::string_view name, int64_t& v, int64_t lo, int64_t hi, const sim::IntRule&) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kNumber)) return;
  if (!IsWholeNumberText(node->text)) {
    Fail(name, "must be a whole number, not " + node->text);
    return;
  }
  int64_t value = 0;
  if (!ParseWholeNumber(node->text, value) || value < lo || value > hi) {
    Fail(name, node->text + " is outside the field's range " + std::to_string(lo) + " to " + std::to_string(hi));
    return;
  }
  v = value;
}

void JsonFieldReader::VisitUInt64(std::string_view name, uint64_t& v) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kNumber)) return;
  uint64_t value = 0;
  if (!ParseUnsigned(node->text, value)) {
    Fail(name, "must be a whole number from 0 to 18446744073709551615, not " + node->text);
    return;
  }
  v = value;
}

void JsonFieldReader::VisitText(std::string_view name, std::string& v, const sim::TextRule&) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kString)) return;
  v = node->text;
}

// Names must match exactly, including case. On a mismatch the message lists the choices in table
// order, as in "Calm, Angry".
void JsonFieldReader::VisitEnum(std::string_view name, int32_t& v, std::span<const sim::EnumName> names) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kString)) return;
  for (const sim::EnumName& n : names) {
    if (n.name == node->text) {
      v = n.value;
      return;
    }
  }
  std::string choices;
  for (const sim::EnumName& n : names) {
    if (!choices.empty()) choices += ", ";
    choices += n.name;
  }
  Fail(name, "'" + node->text + "' is not one of: " + choices);
}

// Bad entries are skipped rather than ending the loop, so each unknown layer is reported, but the
// mask is stored only if all were good. An empty list is valid and clears the default mask.
void JsonFieldReader::VisitLayerMask(std::string_view name, sim::LayerMask& v) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kArray)) return;
  sim::LayerMask mask;
  bool ok = true;
  for (const JsonNode& item : node->items) {
    if (!Expect(name, item, JsonNode::Type::kString)) {
      ok = false;
      continue;
    }
    const int layer = layers_ ? layers_->LayerIndex(item.text) : -1;
    if (layer < 0) {
      Fail(name, "names the layer '" + item.text + "', which the layer table does not have");
      ok = false;
      continue;
    }
    mask = mask | sim::LayerMask::Of(layer);
  }
  if (ok) v = mask;
}

void JsonFieldReader::VisitColor(std::string_view name, sim::Color& v) {
  const JsonNode* node = Take(name);
  if (node == nullptr) return;
  // Alpha starts opaque, for the forms that leave it out.
  uint8_t channels[4] = {0, 0, 0, 255};
  const std::string usage = "must be [r, g, b] or [r, g, b, a] with each 0 to 255, or \"#rrggbb\" or \"#rrggbbaa\"";
  if (node->type == JsonNode::Type::kString) {
    const std::string& t = node->text;
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return Fail(name, usage);
    // "#ff8000c0" has 9 characters, so c runs from 0 to 3 and reads the pairs at 1, 3, 5 and 7;
    // with 7 characters it stops after three and alpha stays 255.
    for (size_t c = 0; c * 2 + 1 < t.size(); ++c) {
      const int hi = HexDigit(t[1 + 2 * c]);
      const int lo = HexDigit(t[2 + 2 * c]);
      if (hi < 0 || lo < 0) return Fail(name, usage);
      channels[c] = static_cast<uint8_t>(hi * 16 + lo);
    }
  } else if (node->type == JsonNode::Type::kArray && (node->items.size() == 3 || node->items.size() == 4)) {
    for (size_t c = 0; c < node->items.size(); ++c) {
      int64_t value = 0;
      const JsonNode& item = node->items[c];
      if (item.type != JsonNode::Type::kNumber || !ParseWholeNumber(item.text, value) || value < 0 || value > 255) {
        return Fail(name, usage);
      }
      channels[c] = static_cast<uint8_t>(value);
    }
  } else {
    return Fail(name, usage);
  }
  v = sim::Color{channels[0], channels[1], channels[2], channels[3]};
}

// null and "" both clear the reference, even where the default names an asset. Any other text must
// be a path of this load, written without ".json". Only its existence is checked here; whether the
// asset has the right type is found in validation.
void JsonFieldReader::VisitRef(std::string_view name, sim::AssetRef& v, const sim::RefRule&) {
  const JsonNode* node = Take(name);
  if (node == nullptr) return;
  if (node->type == JsonNode::Type::kNull) {
    v = sim::AssetRef{};
    return;
  }
  if (!Expect(name, *node, JsonNode::Type::kString)) return;
  if (node->text.empty()) {
    v = sim::AssetRef{};
  } else if (assetPaths_.find(node->text) == assetPaths_.end()) {
    Fail(name, "refers to '" + node->text + "', which is no asset of this content");
  } else {
    v = sim::AssetRefFromPath(node->text);
  }
}

void JsonFieldReader::VisitRecord(std::string_view name, sim::RecordAccess& record) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kObject)) return;
  // Must be a named variable: it keeps the record's name in the path until the function ends,
  // which covers the unknown members that ReadObject reports last.
  auto scope = path_.Record(name);
  ReadObject(*node, [&] { record.VisitFields(*this); }, {});
}

void JsonFieldReader::VisitList(std::string_view name, sim::ListAccess& list, const sim::ListRule&) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kArray)) return;
  // A list in the file replaces the default list as a whole; it does not add to it.
  list.Reset(node->items.size());
  for (size_t i = 0; i < node->items.size(); ++i) {
    auto scope = path_.Element(name, i);
    // Marks the node as an element, so Take returns it directly and never touches the empty used
    // vector.
    frames_.push_back(Frame{&node->items[i], {}, true});
    list.VisitElement(i, *this);
    frames_.pop_back();
  }
}

void JsonFieldReader::VisitComponents(std::string_view name, sim::ComponentPrototypeSet& components) {
  const JsonNode* node = Take(name);
  if (node == nullptr || !Expect(name, *node, JsonNode::Type::kObject)) return;
  // Like a list, the object replaces the whole default set, so components it does not mention are
  // gone.
  components.Clear();
  // Opened before the loop so that an unknown component is reported as components.Rooster, for
  // example.
  auto set = path_.Record(name);
  for (size_t i = 0; i < node->keys.size(); ++i) {
    const std::string& component = node->keys[i];
    // The key picks the component type, so an unknown one has no fields to read; it is reported
    // and the rest are still checked.
    std::unique_ptr<sim::ComponentPrototype> prototype = types_.CreateComponentPrototype(component);
    if (!prototype) {
      Fail(component, "names no component that has a prototype");
      continue;
    }
    const JsonNode& fields = node->items[i];
    if (!Expect(component, fields, JsonNode::Type::kObject)) continue;
    auto scope = path_.Record(component);
    // The prototype starts with its own defaults, and only the members given in the file change
    // them.
    ReadObject(fields, [&] { prototype->VisitFields(*this); }, {});
    components.Put(std::move(prototype));
  }
}

}  // namespace content
