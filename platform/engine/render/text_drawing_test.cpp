/*
 * Checks line widths, atlas reuse, drawn quads, font errors and cell placement with real fonts.
 * Widths are compared with TTF_SizeUTF8 on the atlas's own font, and the drawing test reads both
 * the glyph counter in Fonts and the recorder's current frame. Fonts and Graphics are shared
 * static state, so the fixture sets the device and the font folder before each test. Glyph counts
 * are taken as differences, since earlier tests may have rasterised some already.
 */
#include "platform/engine/render/text_drawing.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/recording_device.h"

namespace engine {
namespace {

class TextDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Graphics::SetDevice(nullptr);
    Fonts::SetFolder("");
  }
  // One test points Fonts at a folder that does not exist; the reset keeps that from reaching
  // whatever runs next.
  void TearDown() override { Fonts::SetFolder(""); }
};

TEST_F(TextDrawingTest, WidthsAreSdlTtfsOwn) {
  for (const FontFace& face : {FontFace{0, 32, false, false}, FontFace{0, 32, true, false}, FontFace{1, 20, false, true}}) {
    auto atlas = Fonts::Atlas(face);
    ASSERT_TRUE(atlas.ok()) << atlas.error().message;
    for (const char* text : {"Hello", "AVATAR Wo", "RED 1 : 0 BLUE"}) {
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(atlas.value()->font(), text, &w, &h), 0);
      auto measured = TextDrawing::MeasureWidth(text, face);
      ASSERT_TRUE(measured.ok());
      // SDL gives whole pixels and MeasureWidth a float, so a difference of up to one pixel is
      // accepted.
      EXPECT_NEAR(measured.value(), w, 1.0f) << text << " bold " << face.bold;
    }
  }
  EXPECT_GT(TextDrawing::MeasureWidth("Hello", {0, 32, true, false}).value(),
            TextDrawing::MeasureWidth("Hello", {0, 32, false, false}).value())
      << "bold is the wider face";
}

TEST_F(TextDrawingTest, GlyphsAreRasterisedOncePerFaceAndSize) {
  const FontFace face{0, 40, false, false};
  const int before = Fonts::rasterizedGlyphs();
  ASSERT_TRUE(TextDrawing::DrawLine("RED 1 : 0 BLUE", face, {10, 700}, Color::white(), 1280, 720).ok());
  const int first = Fonts::rasterizedGlyphs() - before;
  EXPECT_EQ(first, 10) << "R E D space 1 : 0 B L U";
  ASSERT_TRUE(TextDrawing::DrawLine("RED 1 : 0 BLUE", face, {10, 600}, Color::white(), 1280, 720).ok());
  EXPECT_EQ(Fonts::rasterizedGlyphs() - before, first) << "an unchanged line rasterises nothing again";
  TextDrawing::DrawLine("RED", {0, 41, false, false}, {10, 500}, Color::white(), 1280, 720);
  EXPECT_EQ(Fonts::rasterizedGlyphs() - before, first + 3) << "another size is another atlas";

  const RecordedFrame& f = Graphics::recorder()->current();
  ASSERT_FALSE(f.passes.empty());
  const auto& quads = f.passes.back().quads;
  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads[0].kind, QuadKind::Text);
  EXPECT_EQ(quads[0].shader, "Text");
  // This ten is not the ten above: the line's 14 characters less 4 spaces leave 10 quads, with E
  // drawn twice though it was rasterised once.
  EXPECT_EQ(quads[0].quadCount(), 10) << "one quad per visible glyph";

  // The glyph's coverage is in its place on the page.
  GlyphAtlas& atlas = *Fonts::Atlas(face).value();
  const Glyph* h = atlas.Find(U'E');
  ASSERT_NE(h, nullptr);
  const auto& page = atlas.page(h->page);
  // uv is a fraction of the page's side, so times kPageSize it gives the bitmap's corner in page
  // pixels.
  int x = static_cast<int>(h->uv.x * GlyphAtlas::kPageSize), y = static_cast<int>(h->uv.y * GlyphAtlas::kPageSize);
  int covered = 0;
  for (int row = 0; row < h->height; ++row)
    for (int col = 0; col < h->width; ++col) covered += page->GetPixel(x + col, y + row).r > 128;
  EXPECT_GT(covered, h->width * h->height / 4);
  // Page rows run bottom first, so the bitmap's top row is at y + height - 1.
  EXPECT_EQ(page->GetPixel(x + 2, y + h->height - 1).r > 128, true) << "E's top bar is the bitmap's top row";
}

TEST_F(TextDrawingTest, AMissingFontFolderIsAnErrorLoggedOnce) {
  Fonts::SetFolder("/nonexistent/fonts");
  LogCapture log;
  EXPECT_FALSE(TextDrawing::DrawLine("Hi", {}, {0, 0}, Color::white(), 100, 100).ok());
  EXPECT_FALSE(TextDrawing::MeasureWidth("Hi", {}).ok());
  // Both calls above fail, yet the message is counted once.
  EXPECT_EQ(log.Count("/nonexistent/fonts/DejaVuSans.ttf cannot be opened"), 1);
}

TEST_F(TextDrawingTest, GlyphsSitInTheirInterfaceCellsOnTheBaseline) {
  const FontFace face{0, 40, false, false};
  GlyphAtlas& atlas = *Fonts::Atlas(face).value();
  const Glyph* g = atlas.Find(U'H');
  ASSERT_NE(g, nullptr);
  // A cell of the advance by the size, standing at (100, 200).
  std::array<Vector3, 4> cell = {Vector3{100, 200, 0}, Vector3{100, 240, 0}, Vector3{100 + g->advance, 240, 0},
                                 Vector3{100 + g->advance, 200, 0}};
  auto quad = TextDrawing::PlaceInCell(*g, atlas, cell, 40);
  // The baseline lies above the cell's bottom by the descent, a negative number: with -9 the quad
  // would start at y = 209.
  EXPECT_NEAR(quad[0].y, 200 - atlas.descent(), 1e-4f) << "H stands on the baseline";
  EXPECT_NEAR(quad[1].y - quad[0].y, g->height, 1e-4f);
  EXPECT_NEAR(quad[0].x, 100 + g->left, 1e-4f);
  // A cell twice as big (a scaled canvas) scales the glyph.
  for (auto& c : cell) c = Vector3{100, 200, 0} + (c - Vector3{100, 200, 0}) * 2;
  // The font size passed stays 40 while the cell is now 80 tall, so the factor of 2 comes from the
  // cell alone.
  auto twice = TextDrawing::PlaceInCell(*g, atlas, cell, 40);
  EXPECT_NEAR(twice[2].x - twice[0].x, 2 * g->width, 1e-3f);
}

}  // namespace
}  // namespace engine
