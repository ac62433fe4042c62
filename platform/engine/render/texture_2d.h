// Texture2D: an image in memory, RGBA8 or R8, uploaded by the device when
// Apply() has marked a change. Rows run bottom first: row 0 is v = 0, so an
// image file's top row lands at v = 1.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/render/texture_resource.h"

namespace engine {

enum class TextureFormat { RGBA8, R8 };

class Texture2D : public TextureResource {
 public:
  // Images wider or taller than this are refused by LoadImage.
  static constexpr int kMaxImageSide = 8192;

  // Sizes below 1 become 1.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA8);
  // Shared 1 × 1 textures: the default "_MainTex" and its black twin.
  static std::shared_ptr<Texture2D> whiteTexture();
  static std::shared_ptr<Texture2D> blackTexture();

  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }

  // Row-major, bottom row first; Apply() after writing.
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  std::span<std::uint8_t> mutablePixels() { return pixels_; }
  void SetPixel(int x, int y, Color32 c);
  Color32 GetPixel(int x, int y) const;
  // width × height colours, bottom row first; false when the count differs.
  bool SetPixels(std::span<const Color32> colors);
  // Marks the pixels changed: the device uploads them before the next use.
  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }

  // Decodes PNG or JPEG bytes (SDL2_image) into RGBA8 at the image's size.
  // Bytes that do not decode, or an image above kMaxImageSide on a side,
  // return false and leave the texture as it was.
  bool LoadImage(std::span<const std::uint8_t> bytes);
  // Copies a rect of RenderTexture::active (the screen when none) into this
  // texture at (dest_x, dest_y); false when the device cannot read.
  bool ReadPixels(int x, int y, int width, int height, int dest_x = 0, int dest_y = 0);
  // PNG bytes of the texture (top row first, as image files are); empty on failure.
  std::vector<std::uint8_t> EncodeToPNG() const;

 private:
  TextureFormat format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
