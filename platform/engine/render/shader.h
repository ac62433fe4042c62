// Shader: a GLSL 330 program with the parameters its materials start from and
// its render state. The generic set is built in ("Unlit/Color",
// "Unlit/Texture", "Unlit/VertexColor", "Lit/Directional", "Sprite", "UI",
// "Text", "Particles"); others are content: content/client/shaders/NAME.json
//
//   {"vertex": "crowd.vert", "fragment": "crowd.frag",
//    "parameters": {"_Color": "#ffffff", "_MainTex": "white", "_Fill": 0.5},
//    "state": {"_SrcBlend": 5, "_DstBlend": 10, "_Cull": 0, "_ZWrite": 0, "queue": 3000}}
//
// with the stage files beside it. Programs see the vertex inputs
// a_Position (0), a_Normal (1), a_UV (2) and a_Color (3), the matrices
// turf_Model, turf_View and turf_Projection, and every parameter as a uniform
// of its own name. A program that does not compile or link logs its name and
// the driver's message once and draws plain magenta.
//
// Global parameters (SetGlobalFloat, ...) reach every material that does not
// set the name itself: the light ("_LightDirection", "_LightColor",
// "_AmbientColor") and whatever the game shares across materials.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/render/material_value.h"
#include "platform/engine/render/render_state.h"
#include "platform/engine/result.h"

namespace engine {

class Shader {
 public:
  // A built-in shader, or the content one of that name; nullptr (with an
  // error logged) when neither exists. Content shaders load once.
  static std::shared_ptr<Shader> Find(std::string_view name);
  // The plain magenta shader drawn in place of one that fails.
  static std::shared_ptr<Shader> Error();

  // Reads a shader description (see above); the stage files are looked up in `folder`.
  static Result<Shader> Parse(std::string_view name, std::string_view json, const std::string& folder);
  Shader(std::string name, std::string vertex, std::string fragment);

  const std::string& name() const { return name_; }
  const std::string& vertexSource() const { return vertex_; }
  const std::string& fragmentSource() const { return fragment_; }
  const std::map<std::string, MaterialValue, std::less<>>& defaults() const { return defaults_; }
  const RenderState& state() const { return state_; }
  void SetDefault(std::string name, MaterialValue value) { defaults_[std::move(name)] = std::move(value); }
  void SetState(RenderState state) { state_ = state; }

  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalInt(std::string_view name, int value);
  static void SetGlobalVector(std::string_view name, Vector4 value);
  static void SetGlobalColor(std::string_view name, Color value);
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<TextureResource> value);
  static std::optional<MaterialValue> GetGlobal(std::string_view name);
  // Forgets every global and puts the default light back.
  static void ResetGlobals();

 private:
  std::string name_;
  std::string vertex_;
  std::string fragment_;
  std::map<std::string, MaterialValue, std::less<>> defaults_;
  RenderState state_;
};

}  // namespace engine
