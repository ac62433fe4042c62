// RenderState: how a material's triangles blend, cull and write depth, with
// the numbers content uses for "_SrcBlend", "_DstBlend", "_Cull" and "_ZWrite".
#pragma once

namespace engine {

enum class BlendFactor {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

enum class CullMode { Off = 0, Front = 1, Back = 2 };

// Draw order: lower queues first; queues from kTransparentQueue on draw back
// to front after the opaque ones.
inline constexpr int kGeometryQueue = 2000;
inline constexpr int kTransparentQueue = 3000;
inline constexpr int kOverlayQueue = 4000;

struct RenderState {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::Zero;
  CullMode cull = CullMode::Off;
  bool zWrite = true;
  bool zTest = true;
  int queue = kGeometryQueue;

  bool blends() const { return !(src == BlendFactor::One && dst == BlendFactor::Zero); }
  friend bool operator==(const RenderState&, const RenderState&) = default;
};

// A number outside the factors (or cull modes) keeps the fallback.
BlendFactor BlendFactorFromNumber(int number, BlendFactor fallback);
CullMode CullModeFromNumber(int number, CullMode fallback);

}  // namespace engine
