/*
 * Writes relay values and tables to a bit stream, reads them back within the size and order
 * limits, and prints a value as JSON text. The readers only ever clear `ok`, so one flag can
 * gather failures over many reads.
 */
#include "platform/relay/wire_value.h"

#include <nlohmann/json.hpp>

namespace relay {

void WriteValue(sim::BitWriter& out, const Value& value) {
  // The variant's index is the wire type, so reordering Value's alternatives would change the
  // format that ReadValue decodes.
  out.WriteBits(value.index(), 2);
  if (auto* b = std::get_if<bool>(&value)) out.WriteBool(*b);
  if (auto* i = std::get_if<int32_t>(&value)) out.WriteInt32(*i);
  if (auto* s = std::get_if<std::string>(&value)) out.WriteText(*s);
}

void WriteTable(sim::BitWriter& out, const Table& table) {
  out.WriteCount(static_cast<int32_t>(table.size()));
  for (const auto& [key, value] : table) {
    out.WriteText(key);
    WriteValue(out, value);
  }
}

Value ReadValue(sim::BitReader& in, bool& ok) {
  switch (in.ReadBits(2)) {
    case 0:
      return std::monostate{};
    case 1:
      return in.ReadBool();
    case 2:
      return in.ReadInt32();
    default: {
      auto text = in.ReadText();
      if (!text || text->size() > kMaxTextBytes) {
        ok = false;
        return std::monostate{};
      }
      return std::move(*text);
    }
  }
}

Table ReadTable(sim::BitReader& in, bool& ok) {
  Table table;
  // The smallest entry: a present empty key (17 bits) and a none value (2).
  int32_t count = in.ReadCount(19, kMaxTableEntries);
  for (int32_t i = 0; i < count && ok && in.ok(); ++i) {
    auto key = in.ReadText();
    // Asking for a key greater than the last refuses repeats and disorder together: after "b",
    // both "b" and "a" fail.
    if (!key || key->empty() || key->size() > kMaxKeyBytes || (!table.empty() && *key <= table.rbegin()->first)) {
      ok = false;
      break;
    }
    Value value = ReadValue(in, ok);
    table.emplace_hint(table.end(), std::move(*key), std::move(value));
  }
  // ReadValue does not check the reader after a bool or an integer, so its failure is folded in
  // here.
  if (!in.ok()) ok = false;
  return table;
}

std::string ValueText(const Value& value) {
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  // Without the replace handler, dump would throw on text that is not valid UTF-8.
  if (auto* s = std::get_if<std::string>(&value)) return nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return "null";
}

}  // namespace relay
