/*
 * Keeps the process's shaders and global parameters in one Library, built with the generic shaders
 * on first use. Find looks in the loaded shaders first, then among the names that have failed, and
 * only then reads the JSON description and its stage files through Parse, storing the outcome
 * either way. Parse itself touches nothing in the Library, so it can be called alone; the first
 * problem ends it with an error naming the shader.
 */
#include "platform/engine/render/shader.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/engine/json.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/render/texture_2d.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 turf_Model;
uniform mat4 turf_View;
uniform mat4 turf_Projection;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_Normal;
void main() {
  v_UV = a_UV;
  v_Color = a_Color;
  v_Normal = mat3(turf_Model) * a_Normal;
  gl_Position = turf_Projection * turf_View * turf_Model * vec4(a_Position, 1.0);
}
)";

// The body goes inside main, whose brace opens in the text and closes after it, so it must be
// whole statements that set frag.
std::string Fragment(const char* body) {
  return std::string(R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Normal;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _LightDirection;
uniform vec4 _LightColor;
uniform vec4 _AmbientColor;
out vec4 frag;
void main() {
)") + body + "}\n";
}

// Ordinary alpha blending: an alpha of 0.25 gives a quarter source and three quarters target.
// Depth is not written, so a transparent surface does not hide what is drawn behind it later.
RenderState Blended(int queue, bool z_test = true) {
  RenderState s;
  s.src = BlendFactor::SrcAlpha;
  s.dst = BlendFactor::OneMinusSrcAlpha;
  s.zWrite = false;
  s.zTest = z_test;
  s.queue = queue;
  return s;
}

std::shared_ptr<Shader> Builtin(const char* name, const char* body, RenderState state = {}) {
  auto s = std::make_shared<Shader>(name, kVertex, Fragment(body));
  // White is the neutral factor: a material that sets neither tint nor texture keeps the vertex
  // colour unchanged.
  s->SetDefault("_Color", Color::white());
  s->SetDefault("_MainTex", Texture2D::whiteTexture());
  s->SetState(state);
  return s;
}

struct Library {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  std::map<std::string, bool, std::less<>> missing;  // logged once
  std::map<std::string, MaterialValue, std::less<>> globals;

  Library() {
    Add(Builtin("Unlit/Color", "  frag = _Color;\n"));
    Add(Builtin("Unlit/VertexColor", "  frag = v_Color * _Color;\n"));
    Add(Builtin("Unlit/Texture", "  frag = texture(_MainTex, v_UV) * v_Color * _Color;\n"));
    // Colour is scaled by ambient plus diffuse; max keeps faces turned from the light at ambient
    // alone, and alpha is left unlit.
    Add(Builtin("Lit/Directional",
                "  vec4 albedo = texture(_MainTex, v_UV) * v_Color * _Color;\n"
                "  float lambert = max(dot(normalize(v_Normal), -normalize(_LightDirection.xyz)), 0.0);\n"
                "  frag = vec4(albedo.rgb * (_AmbientColor.rgb + _LightColor.rgb * lambert), albedo.a);\n"));
    Add(Builtin("Sprite", "  frag = texture(_MainTex, v_UV) * v_Color * _Color;\n", Blended(kTransparentQueue)));
    Add(Builtin("Particles", "  frag = texture(_MainTex, v_UV) * v_Color * _Color;\n", Blended(kTransparentQueue)));
    Add(Builtin("UI", "  frag = texture(_MainTex, v_UV) * v_Color * _Color;\n", Blended(kOverlayQueue, false)));
    // The glyph texture's red channel is used as coverage and scales only alpha, so glyph edges
    // fade without darkening.
    Add(Builtin("Text", "  frag = vec4(v_Color.rgb * _Color.rgb, v_Color.a * _Color.a * texture(_MainTex, v_UV).r);\n",
                Blended(kOverlayQueue, false)));
    ResetGlobals();
  }
  void Add(std::shared_ptr<Shader> s) { shaders[s->name()] = std::move(s); }
  void ResetGlobals() {
    globals.clear();
    // The direction the light travels, which the lit body negates. Its length is about 1.118, so a
    // normal of (0, 1, 0) gets a lambert of 1 / 1.118, about 0.89.
    globals["_LightDirection"] = Vector4{-0.3f, -1.0f, 0.4f, 0};
    globals["_LightColor"] = Color{0.8f, 0.8f, 0.8f, 1};
    globals["_AmbientColor"] = Color{0.35f, 0.35f, 0.38f, 1};
  }
};

// Built on the first call, not at program start, which frees it from the initialization order of
// other files' statics.
Library& library() {
  static Library lib;
  return lib;
}

Result<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{path + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Shader::Shader(std::string name, std::string vertex, std::string fragment)
    : name_(std::move(name)), vertex_(std::move(vertex)), fragment_(std::move(fragment)) {}

// Made apart from the Library and without defaults: its body reads no parameter, so asking for it
// needs no lock and no file.
std::shared_ptr<Shader> Shader::Error() {
  static auto error = [] {
    auto s = std::make_shared<Shader>("Hidden/Error", kVertex, Fragment("  frag = vec4(1.0, 0.0, 1.0, 1.0);\n"));
    return s;
  }();
  return error;
}

Result<Shader> Shader::Parse(std::string_view name, std::string_view json, const std::string& folder) {
  const std::string where = "shader " + std::string(name);
  auto parsed = ParseJson(json);
  // engine::Error is spelled out because inside Shader the plain name finds the static function
  // Error.
  if (!parsed.ok()) return engine::Error{where + ": " + parsed.error().message};
  const Json& j = parsed.value();
  if (!j.is_object()) return engine::Error{where + ": not a JSON object"};
  // Unknown members are errors, so a misspelt name fails the load instead of being ignored.
  for (auto& [key, _] : j.items())
    if (key != "vertex" && key != "fragment" && key != "parameters" && key != "state")
      return engine::Error{where + ": unknown member \"" + key + "\""};
  if (!j.contains("vertex") || !j["vertex"].is_string() || !j.contains("fragment") || !j["fragment"].is_string())
    return engine::Error{where + ": \"vertex\" and \"fragment\" name the stage files"};
  auto vertex = ReadFile(folder + "/" + j["vertex"].get<std::string>());
  if (!vertex.ok()) return engine::Error{where + ": " + vertex.error().message};
  auto fragment = ReadFile(folder + "/" + j["fragment"].get<std::string>());
  if (!fragment.ok()) return engine::Error{where + ": " + fragment.error().message};
  Shader shader(std::string(name), vertex.value(), fragment.value());
  shader.SetDefault("_Color", Color::white());
  shader.SetDefault("_MainTex", Texture2D::whiteTexture());
  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) return engine::Error{where + ": \"parameters\" is not an object"};
    for (auto& [key, value] : j["parameters"].items()) {
      auto v = ParseMaterialValue(value, key);
      if (!v.ok()) return engine::Error{where + ": " + v.error().message};
      shader.SetDefault(key, v.value());
    }
  }
  if (j.contains("state")) {
    if (!j["state"].is_object()) return engine::Error{where + ": \"state\" is not an object"};
    RenderState s;
    for (auto& [key, value] : j["state"].items()) {
      if (!value.is_number()) return engine::Error{where + ": state \"" + key + "\" is not a number"};
      int n = value.get<int>();
      if (key == "_SrcBlend") s.src = BlendFactorFromNumber(n, s.src);
      else if (key == "_DstBlend") s.dst = BlendFactorFromNumber(n, s.dst);
      else if (key == "_Cull") s.cull = CullModeFromNumber(n, s.cull);
      else if (key == "_ZWrite") s.zWrite = n != 0;
      else if (key == "_ZTest") s.zTest = n != 0;
      else if (key == "queue") s.queue = n;
      else return engine::Error{where + ": unknown state \"" + key + "\""};
    }
    // Blending with no explicit queue moves to the transparent one: factors 5 and 10 give queue
    // 3000 instead of 2000. The test must follow the loop, since it needs both factors.
    if (s.blends() && !j["state"].contains("queue")) s.queue = kTransparentQueue;
    shader.SetState(s);
  }
  return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  Library& lib = library();
  // Held across the file reads, so two threads asking for one new name cannot both load it. Parse
  // must not call Find, as the mutex is not recursive.
  std::lock_guard lock(lib.mutex);
  if (auto it = lib.shaders.find(name); it != lib.shaders.end()) return it->second;
  // A failed name is not tried again, so a file added later is not seen while the process runs.
  if (lib.missing.count(name)) return nullptr;
  const std::string folder = Resources::root() + "/shaders";
  std::string file = folder + "/" + std::string(name) + ".json";
  auto text = ReadFile(file);
  Result<Shader> parsed = text.ok() ? Parse(name, text.value(), folder) : Result<Shader>(text.error());
  if (!parsed.ok()) {
    Log::Error("Shader " + std::string(name) + " is missing: " + parsed.error().message);
    lib.missing.emplace(std::string(name), true);
    return nullptr;
  }
  auto shader = std::make_shared<Shader>(std::move(parsed).value());
  lib.shaders.emplace(std::string(name), shader);
  return shader;
}

// The setters replace the entry whatever type it held, so a name set as a float and then as a
// colour is a colour.
void Shader::SetGlobalFloat(std::string_view name, float value) { library().globals[std::string(name)] = value; }
void Shader::SetGlobalInt(std::string_view name, int value) { library().globals[std::string(name)] = value; }
void Shader::SetGlobalVector(std::string_view name, Vector4 value) { library().globals[std::string(name)] = value; }
void Shader::SetGlobalColor(std::string_view name, Color value) { library().globals[std::string(name)] = value; }
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<TextureResource> value) {
  library().globals[std::string(name)] = std::move(value);
}

// Returns a copy, and looks the name up with find, since operator[] would add an entry for an
// unknown name.
std::optional<MaterialValue> Shader::GetGlobal(std::string_view name) {
  auto& globals = library().globals;
  if (auto it = globals.find(name); it != globals.end()) return it->second;
  return std::nullopt;
}

void Shader::ResetGlobals() { library().ResetGlobals(); }

}  // namespace engine
