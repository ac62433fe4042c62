// Layers: the names of the 32 render layers, from
// content/client/render/layers.json ({"layers": {"Default": 0, "UI": 5, ...}}),
// read once. A camera's culling mask has a bit per layer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or a number outside 0-31.
  static std::string LayerToName(int layer);
  // The bits of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  // Reads the names again (after Resources::SetRoot).
  static void Reload();
};

}  // namespace engine
