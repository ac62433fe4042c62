/*
 * Appends simulation values to a string as text, with both vector types going through one helper
 * that writes each coordinate by the FP overload, so a coordinate reads like a lone FP.
 */
#include "platform/sim/frame_dump.h"

#include <initializer_list>

namespace sim {
namespace {

// "(x, y[, z])"
void AppendComponents(std::string& out, std::initializer_list<FP> components) {
  out += '(';
  for (const FP* c = components.begin(); c != components.end(); ++c) {
    if (c != components.begin()) out += ", ";
    AppendValue(out, *c);
  }
  out += ')';
}

}  // namespace

void AppendValue(std::string& out, int64_t v) { out += std::to_string(v); }
void AppendValue(std::string& out, uint64_t v) { out += std::to_string(v); }
// Prints the raw integer rather than a rounded decimal: kTickLength gives 1092r.
void AppendValue(std::string& out, FP v) {
  out += std::to_string(v.raw);
  out += 'r';
}
void AppendValue(std::string& out, FPVector2 v) { AppendComponents(out, {v.x, v.y}); }
void AppendValue(std::string& out, FPVector3 v) { AppendComponents(out, {v.x, v.y, v.z}); }
void AppendValue(std::string& out, EntityRef e) {
  if (!e.IsValid()) {
    out += "none";
    return;
  }
  out += std::to_string(e.index);
  out += ':';
  out += std::to_string(e.version);
}
void AppendValue(std::string& out, AssetRef a) {
  out += "asset#";
  out += std::to_string(a.id);
}
void AppendValue(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // A raw line break would split the component's single dump line.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  out += '"';
}

}  // namespace sim
