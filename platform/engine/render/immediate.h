// Immediate: quads drawn at once into RenderTexture::active (the screen when
// none), outside any camera: atlases, shadow maps, ground marks.
//
//   RenderTexture::SetActive(&atlas);
//   Graphics::ClearRenderTarget(false, true, Color::clear());
//   Immediate::Begin(material, 0);
//   Immediate::LoadOrtho();          // (0, 0) bottom-left, (1, 1) top-right
//   Immediate::Quad(corners, kQuadUVs, Color::white());
//   Immediate::End();
//   RenderTexture::SetActive(nullptr);
//
// Without LoadOrtho the corners are taken in clip space (-1 to 1).
#pragma once

#include <array>

#include "platform/engine/color.h"
#include "platform/engine/vector.h"

namespace engine {

class Material;

// The texture coordinates of a whole image over corners given bottom-left,
// top-left, top-right, bottom-right.
inline constexpr std::array<Vector2, 4> kQuadUVs = {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};

class Immediate {
 public:
  static void Begin(const Material& material, int pass = 0);
  static void LoadOrtho();
  static void Quad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs,
                   const std::array<Color, 4>& colors);
  static void Quad(const std::array<Vector3, 4>& corners, const std::array<Vector2, 4>& uvs, Color color);
  // Draws the quads given since Begin; nothing without a Begin.
  static void End();
};

}  // namespace engine
