// RegionConfig: the relay regions the player can pick, client asset
// "Systems/RegionConfig".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ts {

struct RegionConfig {
  struct Region {
    std::string displayName;  // shown to the player
    std::string code;         // the relay region code
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
      v("displayName", self.displayName);
      v("code", self.code);
    }
  };

  std::vector<Region> regions;

  // The code of the first region shown under that name; "" when none is.
  std::string GetRegionCode(std::string_view regionName) const {
    for (const Region& region : regions)
      if (region.displayName == regionName) return region.code;
    return std::string();
  }

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("regions", self.regions);
  }
};

}  // namespace ts
