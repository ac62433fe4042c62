/*
 * Turns one JSON value into a MaterialValue, choosing the kind from the JSON type and, for
 * strings, from the parameter's name as well; whatever fits no kind becomes an error naming the
 * key.
 */
#include "platform/engine/render/material_value.h"

#include <algorithm>

#include "platform/engine/render/texture_2d.h"

namespace engine {

Result<MaterialValue> ParseMaterialValue(const Json& j, const std::string& key) {
  // Must come before is_number(), which is true for integers too: 2 is kept as an int, 2.0 as a
  // float.
  if (j.is_number_integer()) return MaterialValue{j.get<int>()};
  if (j.is_number()) return MaterialValue{j.get<float>()};
  if (j.is_string()) {
    auto text = j.get<std::string>();
    // Any key containing "Tex" counts as a texture slot; under another key "white" goes to the
    // colour parser instead.
    bool texture_slot = key.find("Tex") != std::string::npos;
    if (texture_slot && text == "white") return MaterialValue{std::shared_ptr<TextureResource>(Texture2D::whiteTexture())};
    if (texture_slot && text == "black") return MaterialValue{std::shared_ptr<TextureResource>(Texture2D::blackTexture())};
    if (auto c = Color::TryParseHtml(text)) return MaterialValue{*c};
    return Error{"parameter \"" + key + "\": \"" + text + "\" is not a colour or a built-in texture"};
  }
  if (j.is_array() && j.size() == 4 && std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
    return MaterialValue{Vector4{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}};
  return Error{"parameter \"" + key + "\" is not a number, a colour, four numbers or a texture name"};
}

}  // namespace engine
