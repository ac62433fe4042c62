// TextureResource: what a material samples: a Texture2D or a RenderTexture. Each
// texture has an id, never reused, by which a device keeps its GPU copy.
#pragma once

#include <cstdint>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class TextureResource {
 public:
  TextureResource(const TextureResource&) = delete;
  TextureResource& operator=(const TextureResource&) = delete;
  // The device drops its copy.
  virtual ~TextureResource();

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode) { filter_ = mode; }
  TextureWrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode mode) { wrap_ = mode; }
  std::uint64_t id() const { return id_; }
  // The live texture of an id (how the interface names textures); nullptr
  // when none has it or it is gone.
  static TextureResource* Find(std::uint64_t id);

 protected:
  TextureResource();
  int width_ = 0;
  int height_ = 0;

 private:
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  std::uint64_t id_;
};

// A fresh id for a GPU-backed resource (textures, meshes).
std::uint64_t NextResourceId();

}  // namespace engine
