// What the tests of thrown and placed things share: places in whole units
// and the physics layers, the table and the indices that go with it.
#pragma once

#include <memory>

#include "platform/sim/asset_db.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/layer_table.h"

namespace ts::test {

inline sim::FPVector2 At(int64_t x, int64_t y) { return {sim::FP::FromInt(x), sim::FP::FromInt(y)}; }

// The indices of the layers AddItemLayers names.
enum ItemLayer : int32_t { kPlayer = 0, kBall = 1, kArena = 2, kAbility = 3 };

inline void AddItemLayers(sim::AssetDB& assets) {
  auto layers = std::make_unique<sim::LayerTable>();
  layers->layers = {"Player", "Ball", "Arena", "Ability"};
  assets.Add("layers", "LayerTable", std::move(layers));
}

}  // namespace ts::test
