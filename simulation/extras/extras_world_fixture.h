// For the tests of abilities and health among characters: the match bench on
// the authored content (content/extras included) with the character rules
// and the extra systems. The session runs the physics system, the bench's
// script system (which makes the Game singleton, in RoundRunning),
// CharacterSystem, CharacterSignalsSystem, AbilitySystem, AbilityDriverSystem
// (unless left out), ModifierSystem, HealthSystem and a recorder of the
// signals the abilities raise.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content_loader.h"
#include "platform/sim/physics_system.h"
#include "platform/sim/session/local_session.h"
#include "simulation/bots/asset_types.h"
#include "simulation/character/character_signals_system.h"
#include "simulation/character/character_system.h"
#include "simulation/character/character_test_fixture.h"
#include "simulation/extras/ability_system.h"
#include "simulation/extras/extras_setup.h"
#include "simulation/extras/health_system.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/session/asset_types.h"
#include "simulation/session/script_test_fixture.h"

namespace ts::test {

inline std::string Raw(sim::FP v) { return std::to_string(v.raw); }
inline std::string Raw(sim::FPVector2 v) { return "(" + Raw(v.x) + "," + Raw(v.y) + ")"; }

// Notes the signals the abilities raise, in order.
class AbilitySignalNotes : public sim::System,
                           public ISignalKnockbackPlayer,
                           public ISignalChangeDeployableState,
                           public ISignalAddModifier {
 public:
  AbilitySignalNotes() : System("AbilitySignalNotes") {}
  void KnockbackPlayer(sim::Frame&, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool opposite) override {
    notes.push_back("Knockback " + Who(instigator) + "->" + Who(target) + " " + Raw(knockback) + " " + Raw(duration) +
                    " " + Raw(friction) + (opposite ? " opposite" : ""));
  }
  void ChangeDeployableState(sim::Frame&, sim::EntityRef entity, EDeployableState state) override {
    notes.push_back("Deployable " + Who(entity) + " " + std::to_string(static_cast<int32_t>(state)));
  }
  void AddModifier(sim::Frame&, sim::EntityRef entity, EModifier modifier, EModifierSource source,
                   ModifierSource data) override {
    notes.push_back("AddModifier " + Who(entity) + " " + std::to_string(static_cast<int32_t>(modifier)) + "/" +
                    std::to_string(static_cast<int32_t>(source)) + " v" + Raw(data.value) + " d" + Raw(data.duration));
  }
  std::vector<std::string> notes;
};

// content/ with the extras' asset types; `edit` changes assets before they freeze.
inline void LoadExtrasContent(sim::AssetDB& db, const std::function<void(sim::AssetDB&)>& edit = {}) {
  sim::AssetRegistry types;
  RegisterAssetTypes(types);
  bot_nodes::RegisterAssetTypes(types);
  RegisterExtrasAssets(types);
  std::string errors;
  for (const sim::AssetError& e : content::LoadContent(std::filesystem::path(TURFSTORM_SOURCE_DIR) / "content", types, db))
    errors += e.Text() + "\n";
  if (edit) edit(db);
  for (const sim::AssetError& e : db.Freeze()) errors += e.Text() + "\n";
  EXPECT_EQ(errors, "");
}

struct ExtrasWorldOptions {
  std::function<void(sim::AssetDB&)> edit = {};
  bool health = true;
  // AbilityDriverSystem in the list; without it, tests run the slots themselves.
  bool driver = true;
  int32_t syncTestTicks = 0;
};

// The events the extras' world notes: health changes and state changes.
inline std::string DescribeExtrasWorldEvent(const sim::EventBase& e) {
  if (e.id == EventOnHealthChanged::ID) {
    const auto& h = static_cast<const EventOnHealthChanged&>(e);
    return "health " + Who(h.entity) + " " + Raw(h.oldHealth) + "->" + Raw(h.newHealth);
  }
  if (std::string text = DescribeCharacterEvent(e); text.starts_with("StateChanged")) return text;
  return {};
}

class ExtrasWorld : public BenchSession {
 public:
  explicit ExtrasWorld(const ExtrasWorldOptions& o = {}) {
    Start({.content = [&](sim::AssetDB& assets, MatchSetup&) { LoadExtrasContent(assets, o.edit); },
           .settings =
               [](MatchSetup& match) {
                 match.frameOptions = {.abilities = true, .items = true, .modifiers = true, .health = true};
               },
           .systems =
               [&](const MatchSetup& match) {
                 SystemLine line;
                 line.push_back(std::make_unique<sim::PhysicsSystem2D>(std::vector<sim::StaticCollider2D>{}));
                 line.push_back(std::make_unique<CharacterSystem>(match));
                 line.push_back(std::make_unique<CharacterSignalsSystem>());
                 line.push_back(std::make_unique<AbilitySystem>(*match.assets));
                 if (o.driver) line.push_back(std::make_unique<AbilityDriverSystem>(*match.assets));
                 line.push_back(std::make_unique<ModifierSystem>());
                 if (o.health) line.push_back(std::make_unique<HealthSystem>(*match.assets));
                 notes_ = InsertSystem(line, line.size(), std::make_unique<AbilitySignalNotes>());
                 return line;
               },
           .script = CharacterScript(EGameState::RoundRunning),
           .scriptAt = 1,
           .syncTestTicks = o.syncTestTicks,
           .describe = DescribeExtrasWorldEvent});
  }
  ~ExtrasWorld() { Stop(); }

  // A character of the authored behaviour, made in a tick of its own.
  sim::EntityRef AddCharacter(const CharacterSpec& spec, const std::function<void(sim::Frame&, sim::EntityRef)>& setup = {}) {
    sim::EntityRef e;
    Tick([&](sim::Frame& f) {
      e = CreateBenchCharacter(f, spec, sim::AssetRefFromPath("characters/default"));
      if (setup) setup(f, e);
    });
    return e;
  }
  // A ball in `state` with a circle collider of 0.5 on the "Ball" layer.
  sim::EntityRef AddBall(sim::FPVector2 position, EBallState state, sim::FPVector2 velocity = {}) {
    sim::EntityRef e;
    Tick([&](sim::Frame& f) {
      e = f.Create();
      f.Add<Ball>(e)->CurrentState = state;
      f.Add<sim::Transform2D>(e, sim::Transform2D{position, {}});
      f.Add<sim::Transform2DVertical>(e, sim::Transform2DVertical{sim::fp::Zero, sim::fp::One});
      f.Add<Velocity>(e)->setHorizontalVelocity(velocity);
      f.Add<sim::PhysicsCollider2D>(e, Collider("Ball"));
    });
    return e;
  }
  sim::PhysicsCollider2D Collider(const char* layer) const {
    sim::PhysicsCollider2D c{};
    c.shape = sim::ColliderShape::Circle;
    c.kind = sim::ColliderKind::Dynamic;
    c.enabled = 1;
    c.radius = sim::FP::FromRaw(32768);
    c.layer = Assets().Layers()->LayerIndex(layer);
    return c;
  }

  template <class T>
  const T& Asset(const char* path) const {
    return *Assets().FindAsset<T>(sim::AssetRefFromPath(path));
  }
  std::vector<std::string>& Notes() { return notes_->notes; }

 private:
  AbilitySignalNotes* notes_ = nullptr;
};

}  // namespace ts::test
