/*
 * Keeps an image's pixels in memory and converts between them and PNG or JPEG bytes, with
 * SDL2_image doing the coding. Row 0 is the bottom row here but the top row in files, so LoadImage
 * and EncodeToPNG both flip. LoadImage peeks at the claimed size, decodes, converts to RGBA and
 * changes the texture only after the last check has passed. It then calls Apply() itself;
 * SetPixel, SetPixels and ReadPixels leave that to the caller, and the version stays the same
 * until then.
 */
#include "platform/engine/render/texture_2d.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/render_texture.h"

namespace engine {

namespace {

// Width and height of a PNG or JPEG from its header, without decoding; false
// when the header is not one. Decoders allocate the whole image up front, so
// a claimed size is checked before any decoding starts.
bool PeekImageSize(std::span<const std::uint8_t> b, int* w, int* h) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // the width at 16 and the height at 20.
  if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0) {
    auto be32 = [&](std::size_t at) {
      return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
    };
    // Values above the int range are capped, as a plain cast could turn them negative; LoadImage
    // then refuses the cap as too large.
    std::uint32_t uw = be32(16), uh = be32(20);
    *w = uw > 0x7fffffff ? 0x7fffffff : static_cast<int>(uw);
    *h = uh > 0x7fffffff ? 0x7fffffff : static_cast<int>(uh);
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
    // Walk the JPEG markers to the first start-of-frame.
    std::size_t i = 2;
    // The bound covers b[i + 8], the last byte read from a frame header.
    while (i + 9 < b.size()) {
      if (b[i] != 0xff) return false;
      std::uint8_t marker = b[i + 1];
      // An extra 0xff before a marker is padding: step one byte and look again.
      if (marker == 0xff) {
        ++i;
        continue;
      }
      std::size_t length = (std::size_t{b[i + 2]} << 8) | b[i + 3];
      // C4, C8 and CC lie in the same range but do not start a frame, so they give no size.
      bool sof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
      if (sof) {
        *h = (b[i + 5] << 8) | b[i + 6];
        *w = (b[i + 7] << 8) | b[i + 8];
        return true;
      }
      // The length counts its own two bytes but not the marker's two: a segment at 2 with length
      // 16 puts the next marker at 20. A length below 2 is malformed.
      if (length < 2) return false;
      i += 2 + length;
    }
    return false;
  }
  return false;
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) : format_(format) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * bytesPerPixel(), 0);
}

// Callers share one object, so a SetPixel on it shows wherever the white texture is used.
std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
  static auto white = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, Color32(255, 255, 255, 255));
    return t;
  }();
  return white;
}

std::shared_ptr<Texture2D> Texture2D::blackTexture() {
  static auto black = [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->SetPixel(0, 0, Color32(0, 0, 0, 255));
    return t;
  }();
  return black;
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In a texture 3 wide, (2, 1) is pixel 5: byte 20 in RGBA8, byte 5 in R8.
  std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == TextureFormat::R8) {
    pixels_[at] = c.r;
    return;
  }
  pixels_[at] = c.r;
  pixels_[at + 1] = c.g;
  pixels_[at + 2] = c.b;
  pixels_[at + 3] = c.a;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  // Reads outside the image take the nearest edge pixel, while SetPixel drops writes there.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == TextureFormat::R8) return {pixels_[at], pixels_[at], pixels_[at], 255};
  return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

bool Texture2D::SetPixels(std::span<const Color32> colors) {
  if (colors.size() != static_cast<std::size_t>(width_) * height_) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[static_cast<std::size_t>(y) * width_ + x]);
  return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
  int claimed_w = 0, claimed_h = 0;
  if (!PeekImageSize(bytes, &claimed_w, &claimed_h)) return false;
  if (claimed_w <= 0 || claimed_h <= 0 || claimed_w > kMaxImageSide || claimed_h > kMaxImageSide) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  // The 1 makes SDL2_image close rw, on failure too.
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (!decoded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes r, g, b, a
  SDL_FreeSurface(decoded);
  if (!rgba) return false;
  // The decoded size is checked as well as the claimed one, still before any member changes.
  if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxImageSide || rgba->h > kMaxImageSide) {
    SDL_FreeSurface(rgba);
    return false;
  }
  format_ = TextureFormat::RGBA8;
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  SDL_LockSurface(rgba);
  for (int row = 0; row < height_; ++row) {  // the file's top row goes last (v = 1)
    // A surface's pitch may exceed width * 4, so source rows are stepped by the pitch.
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch;
    std::memcpy(&pixels_[static_cast<std::size_t>(height_ - 1 - row) * width_ * 4], src, static_cast<std::size_t>(width_) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  Apply();
  return true;
}

bool Texture2D::ReadPixels(int x, int y, int width, int height, int dest_x, int dest_y) {
  std::vector<std::uint8_t> read;
  if (!Graphics::device().ReadPixels(RenderTexture::active(), x, y, width, height, read)) return false;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const std::uint8_t* p = &read[(static_cast<std::size_t>(row) * width + col) * 4];
      // Going through SetPixel drops what falls outside this texture, and an R8 texture keeps red
      // alone.
      SetPixel(dest_x + col, dest_y + row, Color32(p[0], p[1], p[2], p[3]));
    }
  return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
  for (int row = 0; row < height_; ++row)  // files run top row first
    for (int col = 0; col < width_; ++col) {
      // GetPixel widens R8 to grey with alpha 255, so both formats are encoded as RGBA.
      Color32 c = GetPixel(col, height_ - 1 - row);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width_ + col) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  // The surface uses rgba's memory without copying it, so rgba must outlive the surface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width_, height_, 32, width_ * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return {};
  std::vector<std::uint8_t> out;
  SDL_RWops* rw = SDL_AllocRW();
  // A growing memory stream: SDL_RWFromMem needs the size up front.
  struct Sink {
    static Sint64 Size(SDL_RWops*) { return -1; }
    static Sint64 Seek(SDL_RWops*, Sint64, int) { return -1; }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t Write(SDL_RWops* ctx, const void* data, size_t size, size_t n) {
      auto* into = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      into->insert(into->end(), bytes, bytes + size * n);
      // The result counts items of `size` bytes, as SDL expects; less than n would mean a failed
      // write.
      return n;
    }
    static int Close(SDL_RWops* ctx) {
      SDL_FreeRW(ctx);
      return 0;
    }
  };
  bool ok = false;
  if (rw) {
    rw->size = Sink::Size;
    rw->seek = Sink::Seek;
    rw->read = Sink::Read;
    rw->write = Sink::Write;
    rw->close = Sink::Close;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
  }
  SDL_FreeSurface(surface);
  // A failed save may already have written part of the file.
  if (!ok) out.clear();
  return out;
}

}  // namespace engine
