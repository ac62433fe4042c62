/*
 * Turns engine draw calls into OpenGL ones and keeps the GPU copies they need. Draw and DrawQuads
 * share one path: fill the scratch vectors with interleaved vertices, upload them, find the linked
 * program through ProgramFor, then let Use set uniforms, textures and fixed-function state before
 * the indexed draw. Copies live in maps keyed by resource id, or by shader address for programs,
 * and last until Forget or the destructor deletes them; Forget leaves programs alone. SetTarget
 * comes before Clear and the draws, since it binds the framebuffer and stores the rectangle that
 * Clear fills. Asynchronous reads are a pair: ReadPixelsAsync hands out a ticket, ReadPixelsDone
 * redeems it.
 */
#include "platform/engine/render/gl_device.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/texture_2d.h"

namespace engine {

namespace {

// Draw, DrawQuads and SetUpAttributes must agree on this layout: a change here also means changing
// the offsets, the sizes and both arrays of values.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

GLenum GlFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  // Reached only by a value outside the cases above, for instance a bad number cast to the enum.
  return GL_ONE;
}

// Needs the target VAO and its vertex buffer bound, because glVertexAttribPointer records the
// current GL_ARRAY_BUFFER in the VAO. Later draws then only bind the VAO.
void SetUpAttributes() {
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  // Offsets count floats, not bytes. The colour starts at float 8, so at byte 32 of a 48-byte
  // vertex.
  const int offsets[4] = {0, 3, 6, 8};
  const int sizes[4] = {3, 3, 2, 4};
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[i] * sizeof(float))));
  }
}

// For the texture bound to GL_TEXTURE_2D.
void SetSampling(FilterMode filter, TextureWrapMode wrap) {
  // Neither choice uses mipmaps. GL's default minifying filter does, and a texture with only level
  // 0 would then be incomplete and sample as black.
  GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// Returns 0 on failure, after appending the driver's message to the log and deleting the shader
// object, so the caller has nothing to release.
GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero-filled, so the append below is valid even if the driver writes nothing. A message
    // longer than the buffer is cut.
    char buffer[2048] = {};
    glGetShaderInfoLog(s, sizeof buffer - 1, nullptr, buffer);
    *log += buffer;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Gives a program that the caller owns, or 0 with the reasons appended to the log. Both stages are
// compiled before either is checked, so one failed build reports the errors of both.
GLuint Link(const Shader& shader, std::string* log) {
  GLuint vs = Compile(GL_VERTEX_SHADER, shader.vertexSource(), log);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, shader.fragmentSource(), log);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute locations take effect at link time, so these calls must precede glLinkProgram. The
  // numbers match the attribute indices in SetUpAttributes, which lets one VAO work with any
  // program linked here.
  glBindAttribLocation(p, 0, "a_Position");
  glBindAttribLocation(p, 1, "a_Normal");
  glBindAttribLocation(p, 2, "a_UV");
  glBindAttribLocation(p, 3, "a_Color");
  glLinkProgram(p);
  // An attached shader is only marked for deletion; GL frees it when the program goes. That holds
  // on the failure path below too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetProgramInfoLog(p, sizeof buffer - 1, nullptr, buffer);
    *log += buffer;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

// A linked program with the uniform locations found once by ProgramFor, so that Use need not ask
// the driver on each draw.
struct GlDevice::Program {
  std::shared_ptr<const Shader> shader;  // kept, so that its address is never another's
  GLuint id = 0;
  bool owned = true;  // false for a failed shader drawing with the error program
  struct Uniform {
    std::string name;
    GLint location;
    GLenum type;
    // Texture unit for a sampler, counted from 0 in the order the driver lists them; -1 for the
    // other types.
    int unit;
  };
  std::vector<Uniform> uniforms;
  // These stay -1 when the shader has no such active uniform, and Use then skips the matrix.
  GLint model = -1, view = -1, projection = -1;
};

struct GlDevice::GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  // The mesh version last uploaded; Draw uploads again when the mesh reports another.
  std::uint64_t version = 0;
  // Sizes of the buffer storage now allocated. An upload of exactly the same size reuses the
  // storage.
  std::size_t vertex_bytes = 0, index_bytes = 0;
  std::vector<std::pair<std::size_t, std::size_t>> submeshes;  // first index, count
};

// Filter and wrap record what the GL texture was last given, so TextureFor calls SetSampling only
// on a change or after new storage.
struct GlDevice::GpuTexture {
  GLuint id = 0;
  std::uint64_t version = 0;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  int width = 0, height = 0;
};

// Depth is a renderbuffer, or 0 when the render texture asks for no depth. The size is what
// TargetFor compares to notice a resize.
struct GlDevice::GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
};

GlDevice::GlDevice() {
  glGenVertexArrays(1, &quad_vao_);
  glGenBuffers(1, &quad_vbo_);
  glGenBuffers(1, &quad_ebo_);
  // The element buffer binding belongs to the VAO, so the VAO is bound first. DrawQuads relies on
  // this: it rebinds the vertex buffer but not the index buffer.
  glBindVertexArray(quad_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad_ebo_);
  SetUpAttributes();
  glBindVertexArray(0);
  glFrontFace(GL_CW);
  // Equal depth passes, so a surface drawn again at the same depth replaces the first instead of
  // vanishing.
  glDepthFunc(GL_LEQUAL);
  // Rows are packed without padding. With GL's default of 4, a one-byte-per-pixel image 3 wide
  // would be read as 4 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlDevice::~GlDevice() {
  // Entries for failed shaders carry the error program's id, so only the owner deletes it.
  for (auto& [_, p] : programs_)
    if (p->owned) glDeleteProgram(p->id);
  for (auto& [_, m] : meshes_) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ebo);
  }
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t->id);
  for (auto& [_, r] : reads_) {
    glDeleteSync(static_cast<GLsync>(r.fence));
    glDeleteBuffers(1, &r.buffer);
  }
  for (auto& [_, t] : targets_) {
    glDeleteFramebuffers(1, &t->fbo);
    glDeleteTextures(1, &t->color);
    if (t->depth) glDeleteRenderbuffers(1, &t->depth);
  }
  glDeleteVertexArrays(1, &quad_vao_);
  glDeleteBuffers(1, &quad_vbo_);
  glDeleteBuffers(1, &quad_ebo_);
}

std::string GlDevice::version() const {
  // glGetString returns null on error, and building a std::string from null is undefined; hence
  // the empty string.
  const auto* v = glGetString(GL_VERSION);
  return v ? reinterpret_cast<const char*>(v) : "";
}

std::string GlDevice::renderer() const {
  const auto* v = glGetString(GL_RENDERER);
  return v ? reinterpret_cast<const char*>(v) : "";
}

void GlDevice::BeginFrame(int width, int height) {
  // Kept for Blit, which needs the window's size when it has no destination texture.
  screen_width_ = width;
  screen_height_ = height;
}

void GlDevice::EndFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
}

// Links on first use and caches by shader address. The entry holds the shader alive, so a key
// stays valid as long as the device does. A failed shader is cached too, so its error is logged
// once and not at every draw.
GlDevice::Program& GlDevice::ProgramFor(const std::shared_ptr<const Shader>& kept) {
  const Shader& shader = *kept;
  if (auto it = programs_.find(&shader); it != programs_.end()) return *it->second;
  auto program = std::make_unique<Program>();
  program->shader = kept;
  std::string log;
  program->id = Link(shader, &log);
  if (!program->id) {
    Log::Error("Shader " + shader.name() + " does not build; drawing it magenta: " + log, shader.name());
    // The error shader must not fall back on itself: without this test its own failure would
    // recurse for ever.
    if (&shader != Shader::Error().get()) {
      // Copies the error program's id and uniform list, so the failed shader draws through Use
      // like any other. Clearing owned stops the destructor from deleting that id twice.
      auto copy = std::make_unique<Program>(ProgramFor(Shader::Error()));
      copy->shader = kept;
      copy->owned = false;
      Program& out = *copy;
      programs_[&shader] = std::move(copy);
      return out;
    }
  }
  GLint count = 0;
  glGetProgramiv(program->id, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program->id, static_cast<GLuint>(i), sizeof name - 1, nullptr, &size, &type, name);
    GLint location = glGetUniformLocation(program->id, name);
    std::string n = name;
    // The three matrices come from the draw call, so they stay out of the list that Use fills from
    // the material.
    if (n == "turf_Model") program->model = location;
    else if (n == "turf_View") program->view = location;
    else if (n == "turf_Projection") program->projection = location;
    else program->uniforms.push_back({n, location, type, type == GL_SAMPLER_2D ? unit++ : -1});
  }
  Program& out = *program;
  programs_[&shader] = std::move(program);
  return out;
}

// Brings the GPU copy up to date with the engine's texture, in contents and sampling, and returns
// its GL name. Anything that is not a RenderTexture is taken to be a Texture2D, without a check.
unsigned GlDevice::TextureFor(const TextureResource& texture) {
  if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
    // The cast is needed because TargetFor may create the target and then marks the render texture
    // as created.
    GpuTarget& t = TargetFor(const_cast<RenderTexture&>(*rt));
    if (t.filter != rt->filterMode() || t.wrap != rt->wrapMode()) {
      glBindTexture(GL_TEXTURE_2D, t.color);
      SetSampling(rt->filterMode(), rt->wrapMode());
      t.filter = rt->filterMode();
      t.wrap = rt->wrapMode();
    }
    return t.color;
  }
  const auto& image = static_cast<const Texture2D&>(texture);
  // The map makes an empty slot for an unknown id, which the next test fills.
  auto& slot = textures_[image.id()];
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->id);
  }
  glBindTexture(GL_TEXTURE_2D, slot->id);
  bool fresh_storage = false;
  if (slot->version != image.version()) {
    bool r8 = image.format() == TextureFormat::R8;
    GLenum format = r8 ? GL_RED : GL_RGBA;
    // Same size: the pixels are replaced in the existing storage. Otherwise glTexImage2D allocates
    // anew, as on first use, when the stored size is still 0 x 0.
    if (slot->width == image.width() && slot->height == image.height()) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), format, GL_UNSIGNED_BYTE,
                      image.pixels().data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, image.width(), image.height(), 0, format,
                   GL_UNSIGNED_BYTE, image.pixels().data());
      slot->width = image.width();
      slot->height = image.height();
      fresh_storage = true;
    }
    slot->version = image.version();
  }
  // New storage forces the sampling calls. A fresh slot already says Bilinear and Clamp while the
  // GL texture still has GL's own defaults, so comparing alone would skip them.
  if (fresh_storage || slot->filter != image.filterMode() || slot->wrap != image.wrapMode()) {
    SetSampling(image.filterMode(), image.wrapMode());
    slot->filter = image.filterMode();
    slot->wrap = image.wrapMode();
  }
  return slot->id;
}

// Finds the framebuffer for a render texture, making it on first use and again after a resize,
// which drops the old contents. Creating one leaves it bound, so callers bind what they want after
// this call.
GlDevice::GpuTarget& GlDevice::TargetFor(RenderTexture& target) {
  auto& slot = targets_[target.id()];
  if (slot && (slot->width != target.width() || slot->height != target.height())) {
    Forget(target.id());
  }
  // Looked up again because Forget may have erased the entry, which leaves the earlier reference
  // dangling.
  auto& fresh = targets_[target.id()];
  if (fresh) return *fresh;
  fresh = std::make_unique<GpuTarget>();
  GpuTarget& t = *fresh;
  t.width = target.width();
  t.height = target.height();
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  // Allocates without data, so the contents are undefined until something clears or draws them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  SetSampling(t.filter, t.wrap);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (target.depth() > 0) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Any positive depth other than 16 gets 24 bits.
    glRenderbufferStorage(GL_RENDERBUFFER, target.depth() == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                          t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("RenderTexture " + std::to_string(t.width) + "x" + std::to_string(t.height) + " is not complete");
  target.MarkCreated();
  return t;
}

// Null stands for the window, which is GL's framebuffer 0.
unsigned GlDevice::FramebufferOf(RenderTexture* target) { return target ? TargetFor(*target).fbo : 0; }

void GlDevice::CreateTarget(RenderTexture& target) { TargetFor(target); }

void GlDevice::SetTarget(RenderTexture* target, PixelRect viewport, std::string_view) {
  // The argument is evaluated first, so a framebuffer that TargetFor creates and binds on the way
  // is settled before this bind.
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(target));
  viewport_ = viewport;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void GlDevice::Clear(bool color, bool depth, Color value) {
  GLbitfield mask = 0;
  if (color) mask |= GL_COLOR_BUFFER_BIT;
  if (depth) mask |= GL_DEPTH_BUFFER_BIT;
  if (!mask) return;
  // glClear ignores the viewport; the scissor is what keeps it inside the rectangle given to
  // SetTarget. It is switched off afterwards so that it cannot clip later draws or blits.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Masks apply to clears as well. A last material with zWrite off would otherwise leave the depth
  // buffer uncleared.
  glDepthMask(GL_TRUE);
  glClearColor(value.r, value.g, value.b, value.a);
  glClearDepth(1.0);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
}

// Sets both the on and the off side of each state, so a material does not inherit blending,
// culling or depth settings from the draw before it.
void GlDevice::ApplyState(const Material& material) {
  RenderState s = material.state();
  if (s.blends()) {
    glEnable(GL_BLEND);
    glBlendFunc(GlFactor(s.src), GlFactor(s.dst));
  } else {
    glDisable(GL_BLEND);
  }
  if (s.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
  }
  if (s.zTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
}

// Makes a program current and sends it the matrices and the material's values. They go out on each
// draw because uniforms belong to the program, and two materials can share one.
void GlDevice::Use(const Program& program, const Material& material, const Matrix4x4& model, const Matrix4x4& view,
                   const Matrix4x4& projection) {
  glUseProgram(program.id);
  if (program.model >= 0) glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model.m));
  if (program.view >= 0) glUniformMatrix4fv(program.view, 1, GL_FALSE, glm::value_ptr(view.m));
  if (program.projection >= 0) glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection.m));
  for (const auto& u : program.uniforms) {
    switch (u.type) {
      case GL_FLOAT: glUniform1f(u.location, material.GetFloat(u.name)); break;
      case GL_INT:
      case GL_BOOL: glUniform1i(u.location, material.GetInt(u.name)); break;
      case GL_FLOAT_VEC2: {
        Vector4 v = material.GetVector(u.name);
        glUniform2f(u.location, v.x, v.y);
        break;
      }
      case GL_FLOAT_VEC3: {
        Vector4 v = material.GetVector(u.name);
        glUniform3f(u.location, v.x, v.y, v.z);
        break;
      }
      case GL_FLOAT_VEC4: {
        Vector4 v = material.GetVector(u.name);
        glUniform4f(u.location, v.x, v.y, v.z, v.w);
        break;
      }
      case GL_SAMPLER_2D: {
        auto texture = material.GetTexture(u.name);
        // A sampler the material leaves unset reads white, so a shader that multiplies by it keeps
        // its other colours.
        if (!texture) texture = Texture2D::whiteTexture();
        glActiveTexture(GL_TEXTURE0 + u.unit);
        TextureFor(*texture);
        glUniform1i(u.location, u.unit);
        break;
      }
      // A uniform of another type, such as a mat3, is left as it is in the program.
      default: break;
    }
  }
  glActiveTexture(GL_TEXTURE0);
  ApplyState(material);
}

// Draws one submesh. The whole mesh is uploaded when its version has changed, so drawing its other
// submeshes afterwards needs no further upload.
void GlDevice::Draw(const DrawCommand& command) {
  if (!command.mesh || !command.material || command.mesh->vertexCount() == 0) return;
  const Mesh& mesh = *command.mesh;
  auto& slot = meshes_[mesh.id()];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ebo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
    SetUpAttributes();
  }
  GpuMesh& gpu = *slot;
  glBindVertexArray(gpu.vao);
  if (gpu.version != mesh.version()) {
    const int n = mesh.vertexCount();
    scratch_.resize(static_cast<std::size_t>(n) * kFloatsPerVertex);
    auto normals = mesh.normals();
    auto uvs = mesh.uv();
    auto colors = mesh.colors();
    for (int i = 0; i < n; ++i) {
      float* v = &scratch_[static_cast<std::size_t>(i) * kFloatsPerVertex];
      Vector3 p = mesh.vertices()[i];
      // Normals, uvs and colours may be missing or shorter than the positions. The gaps get an up
      // normal, a zero uv and white.
      Vector3 nn = i < static_cast<int>(normals.size()) ? normals[i] : Vector3::up();
      Vector2 uv = i < static_cast<int>(uvs.size()) ? uvs[i] : Vector2{};
      Color c = i < static_cast<int>(colors.size()) ? colors[i] : Color::white();
      const float values[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
      std::memcpy(v, values, sizeof values);
    }
    scratch_indices_.clear();
    gpu.submeshes.clear();
    // All submeshes share one index buffer. With 6 and 3 indices the ranges are (0, 6) and (6, 3),
    // and the second draw starts at byte 24.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      auto tris = mesh.triangles(s);
      gpu.submeshes.emplace_back(scratch_indices_.size(), tris.size());
      scratch_indices_.insert(scratch_indices_.end(), tris.begin(), tris.end());
    }
    std::size_t vb = scratch_.size() * sizeof(float), ib = scratch_indices_.size() * sizeof(std::uint32_t);
    // The vertex buffer binding is not part of the VAO, so it is set again here; the index buffer
    // came with the VAO.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    if (vb == gpu.vertex_bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), scratch_.data());
    else glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), scratch_.data(), GL_DYNAMIC_DRAW);
    if (ib == gpu.index_bytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), scratch_indices_.data());
    else glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), scratch_indices_.data(), GL_DYNAMIC_DRAW);
    gpu.vertex_bytes = vb;
    gpu.index_bytes = ib;
    gpu.version = mesh.version();
  }
  // Checked after the upload, since the list of ranges is built there.
  if (command.submesh < 0 || command.submesh >= static_cast<int>(gpu.submeshes.size())) return;
  auto [first, count] = gpu.submeshes[command.submesh];
  if (count == 0) return;
  const Program& program = ProgramFor(command.material->shader());
  Use(program, *command.material, command.model, command.view, command.projection);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

// Draws a batch of four-cornered quads, uploaded afresh on every call. Vertices beyond the last
// full four are ignored: 10 vertices make 2 quads.
void GlDevice::DrawQuads(const QuadBatch& batch) {
  if (!batch.material || batch.vertices.size() < 4) return;
  const std::size_t quads = batch.vertices.size() / 4;
  scratch_.resize(quads * 4 * kFloatsPerVertex);
  scratch_indices_.resize(quads * 6);
  for (std::size_t i = 0; i < quads * 4; ++i) {
    const QuadVertex& q = batch.vertices[i];
    const float values[kFloatsPerVertex] = {q.position.x, q.position.y, q.position.z, 0, 0, -1, q.uv.x, q.uv.y,
                                            q.color.r, q.color.g, q.color.b, q.color.a};
    std::memcpy(&scratch_[i * kFloatsPerVertex], values, sizeof values);
  }
  for (std::size_t k = 0; k < quads; ++k) {
    auto b = static_cast<std::uint32_t>(k * 4);
    // Two triangles share the diagonal from corner 0 to corner 2. The second quad has b = 4 and
    // gets 4, 5, 6, 4, 6, 7.
    const std::uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::memcpy(&scratch_indices_[k * 6], idx, sizeof idx);
  }
  glBindVertexArray(quad_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_vbo_);
  // New storage on each call lets the driver keep the old one for draws still in flight, instead
  // of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_indices_.size() * sizeof(std::uint32_t)),
               scratch_indices_.data(), GL_STREAM_DRAW);
  const Program& program = ProgramFor(batch.material->shader());
  // Model and view are identity, so batch positions must already be in the space that the
  // projection takes.
  Use(program, *batch.material, Matrix4x4::identity(), Matrix4x4::identity(), batch.projection);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratch_indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

// Copies colour only, stretching with linear filtering when the sizes differ. Afterwards the
// destination is bound for both reading and drawing.
void GlDevice::Blit(RenderTexture& source, RenderTexture* destination) {
  GpuTarget& from = TargetFor(source);
  GLuint to = FramebufferOf(destination);
  int w = destination ? destination->width() : screen_width_;
  int h = destination ? destination->height() : screen_height_;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, to);
}

bool GlDevice::ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& out) {
  if (width <= 0 || height <= 0) return false;
  // Empties errors left by earlier calls, so the result below speaks for this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(source));
  // Only for the window: GL_BACK is not a valid read buffer for a framebuffer object.
  if (!source) glReadBuffer(GL_BACK);
  out.resize(static_cast<std::size_t>(width) * height * 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

// Starts a copy into a buffer without waiting for the GPU and returns a ticket for ReadPixelsDone.
// Tickets start at 1, so 0 can mean failure.
std::uint64_t GlDevice::ReadPixelsAsync(RenderTexture* source, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  while (glGetError() != GL_NO_ERROR) {
  }
  PendingRead read;
  read.bytes = static_cast<std::size_t>(width) * height * 4;
  glGenBuffers(1, &read.buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, read.buffer);
  glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(read.bytes), nullptr, GL_STREAM_READ);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(source));
  if (!source) glReadBuffer(GL_BACK);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);  // into the buffer
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // While a pack buffer is bound, glReadPixels takes its pointer as an offset; left bound, it
  // would break the plain ReadPixels.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // Placed after the read, so its signal means that the pixels have arrived in the buffer.
  read.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (glGetError() != GL_NO_ERROR || !read.fence) {
    if (read.fence) glDeleteSync(static_cast<GLsync>(read.fence));
    glDeleteBuffers(1, &read.buffer);
    return 0;
  }
  reads_[++last_read_] = read;
  return last_read_;
}

// False without wait can mean "not yet", and the ticket stays good. Any other outcome for a known
// ticket, success or failure, uses it up and frees its buffer and fence.
bool GlDevice::ReadPixelsDone(std::uint64_t ticket, std::vector<std::uint8_t>& out, bool wait) {
  auto it = reads_.find(ticket);
  if (it == reads_.end()) return false;
  PendingRead& read = it->second;
  // Waiting flushes, so that the fence is sure to reach the GPU, and gives up after 2,000,000,000
  // ns, two seconds. Without wait this is only a poll.
  const GLenum status = glClientWaitSync(static_cast<GLsync>(read.fence), wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0,
                                         wait ? GLuint64{2'000'000'000} : 0);
  if (status == GL_TIMEOUT_EXPIRED && !wait) return false;
  bool ok = status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
  if (ok) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.buffer);
    const void* data = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(read.bytes), GL_MAP_READ_BIT);
    ok = data != nullptr;
    if (ok) {
      out.resize(read.bytes);
      std::memcpy(out.data(), data, read.bytes);
      glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  }
  glDeleteSync(static_cast<GLsync>(read.fence));
  glDeleteBuffers(1, &read.buffer);
  reads_.erase(it);
  return ok;
}

// One id is tried in all three maps, and an unknown id does nothing. TargetFor also comes here to
// drop a target of the wrong size.
void GlDevice::Forget(std::uint64_t resource_id) {
  if (auto it = meshes_.find(resource_id); it != meshes_.end()) {
    glDeleteVertexArrays(1, &it->second->vao);
    glDeleteBuffers(1, &it->second->vbo);
    glDeleteBuffers(1, &it->second->ebo);
    meshes_.erase(it);
  }
  if (auto it = textures_.find(resource_id); it != textures_.end()) {
    glDeleteTextures(1, &it->second->id);
    textures_.erase(it);
  }
  if (auto it = targets_.find(resource_id); it != targets_.end()) {
    if (it->second) {
      glDeleteFramebuffers(1, &it->second->fbo);
      glDeleteTextures(1, &it->second->color);
      if (it->second->depth) glDeleteRenderbuffers(1, &it->second->depth);
    }
    targets_.erase(it);
  }
}

}  // namespace engine
