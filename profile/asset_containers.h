// The containers of cosmetic content, client assets under "Containers/".
// The position of an item in its container is its index everywhere: the
// profile's equipped fields, the match's player record, the menus. Prefab,
// sprite and texture fields are content paths, opaque here.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/result.h"
#include "profile/unlockable.h"

namespace ts {

struct EmoteConfig : Unlockable {
  std::string emoteData;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    Unlockable::Fields(self, v);
    v("emoteData", self.emoteData);
  }
};

struct CharacterConfig : Unlockable {
  std::string characterPrefab;        // menu model
  std::string characterInGamePrefab;  // match model
  std::string characterIllustration;  // sprite
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    Unlockable::Fields(self, v);
    v("characterPrefab", self.characterPrefab);
    v("characterInGamePrefab", self.characterInGamePrefab);
    v("characterIllustration", self.characterIllustration);
  }
};

struct TrailConfig : Unlockable {
  std::string trailParticleSystem;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    Unlockable::Fields(self, v);
    v("trailParticleSystem", self.trailParticleSystem);
  }
};

struct CrowdConfig : Unlockable {
  std::string spriteSheet;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    Unlockable::Fields(self, v);
    v("spriteSheet", self.spriteSheet);
  }
};

struct BallConfig : Unlockable {
  std::string prefab;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    Unlockable::Fields(self, v);
    v("prefab", self.prefab);
  }
};

// Every item of a container must carry the container's category.
engine::Result<void> CheckItemCategories(const std::vector<const Unlockable*>& items, EUnlockableCategory category);

template <class Item, EUnlockableCategory kCategory>
struct AssetContainer {
  std::vector<Item> items;

  const Item* At(int index) const {
    return index >= 0 && static_cast<size_t>(index) < items.size() ? &items[static_cast<size_t>(index)] : nullptr;
  }
  Item* At(int index) { return const_cast<Item*>(static_cast<const AssetContainer*>(this)->At(index)); }

  engine::Result<void> OnLoaded() const {
    std::vector<const Unlockable*> all;
    for (const Item& item : items) all.push_back(&item);
    return CheckItemCategories(all, kCategory);
  }
};

struct AssetContainerEmotes : AssetContainer<EmoteConfig, EUnlockableCategory::Emote> {
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("emotes", self.items);
  }
};

struct AssetContainerCharacters : AssetContainer<CharacterConfig, EUnlockableCategory::Character> {
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("characters", self.items);
  }
};

struct AssetContainerTrails : AssetContainer<TrailConfig, EUnlockableCategory::Trail> {
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("trails", self.items);
  }
};

struct AssetContainerCrowds : AssetContainer<CrowdConfig, EUnlockableCategory::Crowd> {
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("crowds", self.items);
  }
};

struct AssetContainerBalls : AssetContainer<BallConfig, EUnlockableCategory::Ball> {
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("balls", self.items);
  }
};

// The items shown along the level road, each named by its container
// (category) and index there.
struct XpRoadEntry {
  EUnlockableCategory category = EUnlockableCategory::Emote;
  int32_t index = 0;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("category", self.category);
    v("index", self.index);
  }
};

struct AssetContainerXpRoad {
  std::vector<XpRoadEntry> unlockables;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("unlockables", self.unlockables);
  }
};

}  // namespace ts
