// MaterialValue: one named parameter of a material or a shader: a float, an
// int, a vector, a colour or a texture.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "platform/engine/color.h"
#include "platform/engine/json.h"
#include "platform/engine/result.h"
#include "platform/engine/render/texture_resource.h"
#include "platform/engine/vector.h"

namespace engine {

using MaterialValue = std::variant<float, int, Vector4, Color, std::shared_ptr<TextureResource>>;

// A float or an int as a float (render state numbers come either way).
inline bool NumberOf(const MaterialValue& v, float* out) {
  if (auto* f = std::get_if<float>(&v)) return *out = *f, true;
  if (auto* i = std::get_if<int>(&v)) return *out = static_cast<float>(*i), true;
  return false;
}

// A parameter as content writes it: a number (an integer stays an int), a
// colour ("#rrggbb", a name), four numbers (a vector), or "white" or "black"
// for the built-in textures of "_MainTex" and other texture slots.
Result<MaterialValue> ParseMaterialValue(const Json& j, const std::string& key);

}  // namespace engine
