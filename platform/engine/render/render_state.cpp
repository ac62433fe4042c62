/*
 * Turns the plain integers of shader state into enum values, returning the caller's fallback for a
 * number outside the enumerators, which run without gaps from 0.
 */
#include "platform/engine/render/render_state.h"

namespace engine {

BlendFactor BlendFactorFromNumber(int number, BlendFactor fallback) {
  if (number < 0 || number > static_cast<int>(BlendFactor::OneMinusSrcAlpha)) return fallback;
  return static_cast<BlendFactor>(number);
}

CullMode CullModeFromNumber(int number, CullMode fallback) {
  if (number < 0 || number > static_cast<int>(CullMode::Back)) return fallback;
  return static_cast<CullMode>(number);
}

}  // namespace engine
