/*
 * Keeps a shader and a map of named values and answers lookups by name. Parse builds a material
 * from JSON and stores its values through the same Set as the typed setters. The getters go
 * through Find, which tries the material's values, then the globals, then the shader's defaults,
 * and they turn a missing value or one of the wrong kind into a plain fallback. state() looks at
 * the material's own values alone, so a global named "_Cull" does not change the render state.
 */
#include "platform/engine/render/material.h"

#include <cmath>

#include "platform/engine/json.h"

namespace engine {

// A null shader becomes Shader::Error(), here and in SetShader, because Find and state()
// dereference shader_ without a test.
Material::Material(std::shared_ptr<Shader> shader) : shader_(shader ? std::move(shader) : Shader::Error()) {}

Material::Material(std::string_view shader_name) : Material(Shader::Find(shader_name)) {}

Result<Material> Material::Parse(std::string_view text, const std::string& file) {
  auto parsed = ParseJson(text);
  if (!parsed.ok()) return Error{file + ": " + parsed.error().message};
  const Json& j = parsed.value();
  if (!j.is_object()) return Error{file + ": not a JSON object"};
  for (auto& [key, _] : j.items())
    if (key != "shader" && key != "parameters" && key != "queue") return Error{file + ": unknown member \"" + key + "\""};
  if (!j.contains("shader") || !j["shader"].is_string()) return Error{file + ": \"shader\" names the shader"};
  // A null result is refused here, since the constructor would quietly put Shader::Error() in its
  // place.
  auto shader = Shader::Find(j["shader"].get<std::string>());
  if (!shader) return Error{file + ": no shader \"" + j["shader"].get<std::string>() + "\""};
  Material m(shader);
  m.name = file;
  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) return Error{file + ": \"parameters\" is not an object"};
    for (auto& [key, value] : j["parameters"].items()) {
      auto v = ParseMaterialValue(value, key);
      if (!v.ok()) return Error{file + ": " + v.error().message};
      m.Set(key, v.value());
    }
  }
  if (j.contains("queue")) {
    if (!j["queue"].is_number_integer()) return Error{file + ": \"queue\" is not an integer"};
    m.SetRenderQueue(j["queue"].get<int>());
  }
  return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) { shader_ = shader ? std::move(shader) : Shader::Error(); }

void Material::Set(std::string_view key, MaterialValue value) {
  // The map compares with std::less<>, so the string_view is looked up as it is; a std::string is
  // built only for a new name.
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

std::optional<MaterialValue> Material::Find(std::string_view key) const {
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  if (auto global = Shader::GetGlobal(key)) return global;
  if (auto it = shader_->defaults().find(key); it != shader_->defaults().end()) return it->second;
  return std::nullopt;
}

bool Material::HasProperty(std::string_view key) const { return Find(key).has_value(); }

float Material::GetFloat(std::string_view key) const {
  float f = 0;
  // NumberOf leaves f at 0 for a colour, vector or texture, and such a value still hides a global
  // or default number of the same name.
  if (auto v = Find(key)) NumberOf(*v, &f);
  return f;
}

// Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Material::GetInt(std::string_view key) const { return static_cast<int>(std::lround(GetFloat(key))); }

Vector4 Material::GetVector(std::string_view key) const {
  auto v = Find(key);
  if (!v) return {};
  if (auto* x = std::get_if<Vector4>(&*v)) return *x;
  if (auto* c = std::get_if<Color>(&*v)) return {c->r, c->g, c->b, c->a};
  return {};
}

Color Material::GetColor(std::string_view key) const {
  auto v = Find(key);
  if (!v) return Color::black();
  if (auto* c = std::get_if<Color>(&*v)) return *c;
  if (auto* x = std::get_if<Vector4>(&*v)) return {x->x, x->y, x->z, x->w};
  return Color::black();
}

std::shared_ptr<TextureResource> Material::GetTexture(std::string_view key) const {
  auto v = Find(key);
  if (!v) return nullptr;
  if (auto* t = std::get_if<std::shared_ptr<TextureResource>>(&*v)) return *t;
  return nullptr;
}

RenderState Material::state() const {
  RenderState s = shader_->state();
  float n = 0;
  bool blend_set = false;
  if (auto it = values_.find("_SrcBlend"); it != values_.end() && NumberOf(it->second, &n)) {
    s.src = BlendFactorFromNumber(static_cast<int>(std::lround(n)), s.src);
    blend_set = true;
  }
  if (auto it = values_.find("_DstBlend"); it != values_.end() && NumberOf(it->second, &n)) {
    s.dst = BlendFactorFromNumber(static_cast<int>(std::lround(n)), s.dst);
    blend_set = true;
  }
  if (auto it = values_.find("_Cull"); it != values_.end() && NumberOf(it->second, &n))
    s.cull = CullModeFromNumber(static_cast<int>(std::lround(n)), s.cull);
  if (auto it = values_.find("_ZWrite"); it != values_.end() && NumberOf(it->second, &n)) s.zWrite = n != 0;
  // Raises the queue only when the material itself set a blend factor: a shader that blends by its
  // own state keeps its queue, and so does one already at kTransparentQueue or past it.
  if (blend_set && s.blends() && s.queue < kTransparentQueue) s.queue = kTransparentQueue;
  return s;
}

}  // namespace engine
