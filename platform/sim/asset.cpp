/*
 * Joins an error's parts with colons, skipping an empty field.
 */
#include "platform/sim/asset.h"

namespace sim {

std::string AssetError::Text() const {
  std::string text = file;
  if (!field.empty()) text += ": " + field;
  text += ": " + message;
  return text;
}

}  // namespace sim
