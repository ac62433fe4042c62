// LayerTable: the content's physics layer names; a layer's bit is its index
// in the list. One file of content holds it (content/layers.json), and the
// loader reads it before any other file, since layer masks are authored by
// these names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/asset.h"
#include "platform/sim/layer_mask.h"

namespace sim {

class LayerTable final : public Asset {
 public:
  std::vector<std::string> layers;

  // The layer's index (its bit), or -1 for a name the table lacks.
  int LayerIndex(std::string_view name) const;

  void VisitFields(FieldVisitor& v) override;
  void Validate(AssetValidation& v) const override;
};

}  // namespace sim
