// Material: a shader with named parameters (floats, ints, vectors, colours,
// textures). Names the shader does not know are kept and read back all the
// same. "_SrcBlend", "_DstBlend", "_Cull" and "_ZWrite" set the render state
// over the shader's own; "_Color" and "_MainTex" are the usual colour and
// texture. A name the material does not set is read from the globals, then
// from the shader's defaults.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/render/material_value.h"
#include "platform/engine/render/render_state.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/result.h"

namespace engine {

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // A built-in or content shader by name (the magenta one when missing).
  explicit Material(std::string_view shader_name);
  // A material asset, content/client/materials/NAME.json:
  //   {"shader": "Lit/Directional", "parameters": {"_Color": "#d8302a", "_Cull": 2}, "queue": 3000}
  // loaded with Resources::Load<Material>("materials/NAME").
  static Result<Material> Parse(std::string_view text, const std::string& file);
  // A copy of the parameters and shader (a renderer's private copy).
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);
  std::string name;

  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetInt(std::string_view key, int value) { Set(key, value); }
  void SetVector(std::string_view key, Vector4 value) { Set(key, value); }
  void SetColor(std::string_view key, Color value) { Set(key, value); }
  void SetTexture(std::string_view key, std::shared_ptr<TextureResource> value) { Set(key, std::move(value)); }
  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  std::shared_ptr<TextureResource> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<TextureResource> t) { SetTexture("_MainTex", std::move(t)); }

  // The material's value, else the global, else the shader's default; 0,
  // black, zero or nullptr when none (or of another kind).
  float GetFloat(std::string_view key) const;
  int GetInt(std::string_view key) const;
  Vector4 GetVector(std::string_view key) const;
  Color GetColor(std::string_view key) const;
  std::shared_ptr<TextureResource> GetTexture(std::string_view key) const;
  bool HasProperty(std::string_view key) const;
  std::optional<MaterialValue> Find(std::string_view key) const;
  // Only what the material itself sets.
  const std::map<std::string, MaterialValue, std::less<>>& values() const { return values_; }

  // The shader's state with the material's "_SrcBlend", "_DstBlend", "_Cull"
  // and "_ZWrite" over it; blending moves the queue to transparent.
  RenderState state() const;
  int renderQueue() const { return queue_ >= 0 ? queue_ : state().queue; }
  void SetRenderQueue(int queue) { queue_ = queue; }

 private:
  void Set(std::string_view key, MaterialValue value);

  std::shared_ptr<Shader> shader_;
  std::map<std::string, MaterialValue, std::less<>> values_;
  int queue_ = -1;
};

}  // namespace engine
