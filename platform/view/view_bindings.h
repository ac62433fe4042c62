// ViewBindings: which view template shows which simulation entities, read
// from content/client/views/<name>.json:
//
//   {"bindings": [{"component": "Ball", "template": "prefabs/views/ball"},
//                 {"component": "Character", "template": "prefabs/views/character"}],
//    "correctionRate": 12, "teleportDistance": 5}
//
// An entity gets the template of the first binding whose simulation
// component it has. correctionRate (per second of unscaled time) is how fast
// a rollback's correction decays; a correction longer than teleportDistance
// (units) snaps instead. Loading checks that every template loads; the
// component names are checked against the game's frame layout when a game
// starts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/object_template.h"
#include "platform/engine/result.h"

namespace view {

struct ViewBinding {
  static constexpr bool kStrictContent = true;
  std::string component;
  std::string templatePath;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("component", self.component);
    v("template", self.templatePath);
  }
};

struct ViewBindings {
  static constexpr bool kStrictContent = true;
  static constexpr float kDefaultCorrectionRate = 12;
  static constexpr float kDefaultTeleportDistance = 5;

  std::vector<ViewBinding> bindings;
  std::optional<float> correctionRate;
  std::optional<float> teleportDistance;
  // Filled by OnLoaded, in binding order.
  std::vector<std::shared_ptr<engine::ObjectTemplate>> templates;

  float CorrectionRate() const { return correctionRate.value_or(kDefaultCorrectionRate); }
  float TeleportDistance() const { return teleportDistance.value_or(kDefaultTeleportDistance); }

  engine::Result<void> OnLoaded();

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("bindings", self.bindings);
    v("correctionRate", self.correctionRate);
    v("teleportDistance", self.teleportDistance);
  }
};

}  // namespace view
