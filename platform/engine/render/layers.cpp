/*
 * Maps layer names to numbers and back through a table of 32 strings that the first lookup fills
 * from the JSON file. A failed read is not retried until Reload; until then only layer 0 has a
 * name.
 */
#include "platform/engine/render/layers.h"

#include <array>
#include <fstream>
#include <sstream>

#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace engine {

namespace {

struct Names {
  bool loaded = false;
  std::array<std::string, Layers::kCount> names;
};

Names& names() {
  static Names n;
  if (n.loaded) return n;
  n.loaded = true;
  n.names = {};
  n.names[0] = "Default";
  std::string file = Resources::root() + "/render/layers.json";
  std::ifstream in(file);
  if (!in) {
    Log::Warning("Layers: " + file + " cannot be read; only Default is named");
    return n;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = ParseJson(text.str());
  if (!parsed.ok() || !parsed.value().is_object() || !parsed.value().contains("layers") ||
      !parsed.value()["layers"].is_object()) {
    Log::Error("Layers: " + file + " has no \"layers\" object");
    return n;
  }
  for (auto& [name, number] : parsed.value()["layers"].items()) {
    if (!number.is_number_integer() || number.get<int>() < 0 || number.get<int>() >= Layers::kCount) {
      Log::Warning("Layers: \"" + name + "\" is not a layer number 0-31 and is left out");
      continue;
    }
    // When two names share a number, the one read later stays.
    n.names[number.get<int>()] = name;
  }
  return n;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so an empty name would match the first of them.
  if (name.empty()) return -1;
  const auto& list = names().names;
  for (int i = 0; i < kCount; ++i)
    if (list[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return "";
  return names().names[layer];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> list) {
  std::uint32_t mask = 0;
  for (auto name : list) {
    int layer = NameToLayer(name);
    // With Default at 0 and UI at 5, asking for both gives 1 | 32 = 33.
    if (layer >= 0) mask |= std::uint32_t{1} << layer;
  }
  return mask;
}

// Clears the flag, so the next lookup reads the file under the root set by then.
void Layers::Reload() { names().loaded = false; }

}  // namespace engine
