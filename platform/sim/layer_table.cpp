/*
 * Finds a layer's bit by scanning the name list, hands visitors its limits, and reports repeated
 * names.
 */
#include "platform/sim/layer_table.h"

namespace sim {

int LayerTable::LayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers.size() && i < LayerMask::kMaxLayers; ++i) {
    if (layers[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void LayerTable::VisitFields(FieldVisitor& v) {
  v.Field("layers", layers, {.maxCount = LayerMask::kMaxLayers}, TextRule{.nonEmpty = true});
}

void LayerTable::Validate(AssetValidation& v) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Three equal names fail three times: index 1 once, index 2 against both earlier ones.
      if (layers[i] == layers[j]) v.Fail("layers[" + std::to_string(i) + "]", "repeats the layer '" + layers[i] + "'");
    }
  }
}

}  // namespace sim
