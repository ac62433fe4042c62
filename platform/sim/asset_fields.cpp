/*
 * Looks up an enumeration value's name linearly; the first match wins.
 */
#include "platform/sim/asset_fields.h"

namespace sim {

std::string_view EnumNameOf(std::span<const EnumName> names, int32_t value) {
  for (const EnumName& n : names) {
    if (n.value == value) return n.name;
  }
  return {};
}

}  // namespace sim
