// The map's description for tools. Descriptive: the match reads none of it.
#pragma once

#include <string>

#include "platform/sim/asset.h"

namespace ts {

class MapConfig final : public sim::Asset {
 public:
  std::string displayName;

  void VisitFields(sim::FieldVisitor& v) override;
};

}  // namespace ts
