/*
 * Runs Texture2D's decoding and encoding on small images: a PNG stored as bytes, a JPEG made on
 * the spot and a texture encoded by EncodeToPNG. The first test fixes the row order, the second
 * that a refused image leaves size, pixels and version alone, and the third that encoding and
 * decoding undo each other's flip.
 */
#include "platform/engine/render/texture_2d.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A 3 x 2 RGBA PNG: top row red, green, blue; bottom row white.
const std::vector<std::uint8_t> kPng3x2 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x03,
    0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00, 0x00, 0x00, 0x14, 0x49, 0x44, 0x41,
    0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x19, 0xfe, 0x03, 0x49, 0x24, 0x00, 0x00, 0xbf, 0x5a, 0x11,
    0xef, 0x82, 0x6e, 0xee, 0x0e, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A JPEG of the size asked, encoded by SDL2_image.
std::vector<std::uint8_t> Jpeg(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 40));
  std::vector<std::uint8_t> out(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 keeps the stream open, since its position is read next as the number of bytes written.
  EXPECT_EQ(IMG_SaveJPG_RW(s, rw, 0, 90), 0) << IMG_GetError();
  out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

TEST(Texture2DTest, LoadsPngAndJpegWithTheirSizesTopRowAtTheTop) {
  Texture2D t(1, 1);
  ASSERT_TRUE(t.LoadImage(kPng3x2));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.GetPixel(0, 1), Color32(255, 0, 0, 255)) << "the file's top row is row 1 (v = 1)";
  EXPECT_EQ(t.GetPixel(2, 1), Color32(0, 0, 255, 255));
  EXPECT_EQ(t.GetPixel(1, 0), Color32(255, 255, 255, 255));

  Texture2D j(1, 1);
  ASSERT_TRUE(j.LoadImage(Jpeg(5, 4)));
  EXPECT_EQ(j.width(), 5);
  EXPECT_EQ(j.height(), 4);
  // JPEG is lossy, so the red of 200 is matched within 8.
  EXPECT_NEAR(j.GetPixel(2, 2).r, 200, 8);
}

TEST(Texture2DTest, BadOrHugeImagesFailAndLeaveTheTextureAlone) {
  std::vector<std::uint8_t> huge = kPng3x2;  // the header claims 100000 x 100000
  for (int at : {16, 20}) {
    // The four bytes 0x000186a0 are 100000, big-endian, written at the width's offset 16 and the
    // height's offset 20.
    huge[at] = 0x00;
    huge[at + 1] = 0x01;
    huge[at + 2] = 0x86;
    huge[at + 3] = 0xa0;
  }
  // 40 bytes hold the signature and the whole 25-byte header chunk, so the claimed 3 x 2 passes
  // the size check and the decoding itself has to fail.
  std::vector<std::uint8_t> truncated(kPng3x2.begin(), kPng3x2.begin() + 40);
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  const std::vector<std::vector<std::uint8_t>> bad = {garbage, huge, truncated, {}};
  for (const auto& bytes : bad) {
    Texture2D t(2, 2);
    t.SetPixel(1, 1, Color32(9, 8, 7, 6));
    std::uint64_t version = t.version();
    EXPECT_FALSE(t.LoadImage(bytes));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(1, 1), Color32(9, 8, 7, 6));
    EXPECT_EQ(t.version(), version);
  }
}

TEST(Texture2DTest, PixelsRoundTripThroughPng) {
  Texture2D t(3, 2);
  // Two opposite corners with different colours would show a flip made in one direction only.
  t.SetPixel(0, 0, Color32(1, 2, 3, 4));
  t.SetPixel(2, 1, Color32(250, 251, 252, 253));
  auto png = t.EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.GetPixel(0, 0), Color32(1, 2, 3, 4));
  EXPECT_EQ(back.GetPixel(2, 1), Color32(250, 251, 252, 253));
  Texture2D r8(2, 1, TextureFormat::R8);
  // R8 stores red alone: 77 comes back as grey, and the alpha of 0 as 255.
  r8.SetPixel(1, 0, Color32(77, 0, 0, 0));
  EXPECT_EQ(r8.GetPixel(1, 0), Color32(77, 77, 77, 255));
}

}  // namespace
}  // namespace engine
