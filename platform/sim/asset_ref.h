#pragma once

#include <cstdint>

namespace sim {

struct AssetRef { uint64_t id; };

}  // namespace sim
