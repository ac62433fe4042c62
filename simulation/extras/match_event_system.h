// Match events: timed variations of a match (a bigger ball, faster
// characters), each an authored MatchEventBehaviour with a duration and a
// cooldown, kept as MatchEvent records in a MatchEvents component.
// MatchEventSystem counts their timers down every tick and deactivates an
// event whose duration ran out; at every round start it deactivates every
// event (restarting its cooldown) and then tries to activate it, so only an
// event with a cooldown of 0 or less ever runs. The kinds act through
// modifiers and, for the ball, through its collider's size.
#pragma once

#include "platform/sim/asset.h"
#include "platform/sim/asset_db.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/bit_stream.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"
#include "simulation/events/signals.h"

namespace ts {

// A modifier source as authored: value, duration and how it stacks.
struct AuthoredModifierSource {
  ModifierSource source = {};
  void VisitFields(sim::FieldVisitor& v);
};

class MatchEventBehaviour : public sim::Asset {
 public:
  sim::FP duration = sim::fp::Zero;
  sim::FP cooldown = sim::FP::FromInt(5);

  void VisitFields(sim::FieldVisitor& v) override;

  // Inactive and cooled down.
  virtual bool CanActivate(sim::Frame& f, MatchEventData data) const;
  // Active and its duration ran out.
  virtual bool ShouldDeactivate(sim::Frame& f, MatchEventData data) const;
  virtual void Activate(sim::Frame& f, MatchEventData& data) const;
  virtual void Deactivate(sim::Frame& f, MatchEventData& data) const;
  virtual void Update(sim::Frame&, MatchEventData&) const {}
  // Each counts its timer down by a tick, to no less than 0.
  virtual void TickCooldown(sim::Frame& f, MatchEventData& data) const;
  virtual void TickDuration(sim::Frame& f, MatchEventData& data) const;
};

// Every ball gets the size modifier and a bigger collider while it runs. The
// base size must be the ball prototype's, since the round start's
// deactivation sets it on every ball whether the event ran or not.
class BeachballBehaviour final : public MatchEventBehaviour {
 public:
  AuthoredModifierSource sizeModifier;
  sim::FP BaseBallRadius;
  sim::FP BaseBallHeight;
  sim::FP BiggerballRadius;
  sim::FP BiggerballHeight;

  void VisitFields(sim::FieldVisitor& v) override;
  void Validate(sim::AssetValidation& v) const override;
  void Activate(sim::Frame& f, MatchEventData& data) const override;
  void Deactivate(sim::Frame& f, MatchEventData& data) const override;
};

// Every character gets the speed modifier while it runs.
class IncreaseSpeedBehaviour final : public MatchEventBehaviour {
 public:
  AuthoredModifierSource speedModifier;

  void VisitFields(sim::FieldVisitor& v) override;
  void Activate(sim::Frame& f, MatchEventData& data) const override;
  void Deactivate(sim::Frame& f, MatchEventData& data) const override;
  // Tops the characters up with an Adrenaline source, in component order, up
  // to the first that has a movement modifier already. Deactivation removes
  // only the event's own source, so the top-up stays until it runs out.
  void Update(sim::Frame& f, MatchEventData& data) const override;
};

// Names a behaviour for a debug panel's list.
class MatchEventDefinition final : public sim::Asset {
 public:
  sim::AssetRef behaviour;
  void VisitFields(sim::FieldVisitor& v) override;
};

// The operations on one MatchEvent and on a MatchEvents list.
struct MatchEventOps {
  // The behaviour, with the data zeroed (inactive, no timers).
  static void Set(MatchEvent& e, sim::AssetRef behaviour);
  static bool IsActive(const MatchEvent& e) { return e.data.isActive; }
  static bool IsValid(const MatchEvent& e) { return !e.behaviour.IsEmpty(); }

  // SimError outside 0 .. count - 1.
  static MatchEvent* GetMatchEvent(const sim::Frame& f, const MatchEvents& m, int32_t index);
  // False for an index outside the list or an event without a behaviour.
  static bool TryGetMatchEvent(const sim::Frame& f, const MatchEvents& m, int32_t index, MatchEvent*& out);
  static int32_t GetMatchEventCount(const sim::Frame& f, const MatchEvents& m);
  // Allocates the list on first use.
  static void AddMatchEvent(sim::Frame& f, MatchEvents& m, const MatchEvent& e);
  // Removes the first event equal to `e`; false when there is none.
  static bool RemoveMatchEvent(sim::Frame& f, MatchEvents& m, const MatchEvent& e);
};

// A developer's request to add a match event to an entity's list.
struct CommandSetMatchEvent {
  sim::EntityRef entity;
  sim::AssetRef behaviour;  // a MatchEventBehaviour
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);
  friend bool operator==(const CommandSetMatchEvent&, const CommandSetMatchEvent&) = default;
};

class MatchEventSystem final : public sim::System, public ISignalOnGameStateChanged {
 public:
  // `assets` gives the behaviours; it must outlive the system.
  explicit MatchEventSystem(const sim::AssetDB& assets) : System("MatchEventSystem"), assets_(assets) {}

  // The players' CommandSetMatchEvent first, then every event of every list.
  void Update(sim::Frame& f) override;
  // RoundStarting: every event deactivated, then tried.
  void OnGameStateChanged(sim::Frame& f, EGameState oldState, EGameState newState) override;

  void UpdateMatchEvent(sim::Frame& f, MatchEvent* e) const;
  bool TryActivate(sim::Frame& f, MatchEvent* e) const;
  bool CanActivate(sim::Frame& f, MatchEvent* e) const;
  void Activate(sim::Frame& f, MatchEvent* e) const;
  bool ShouldDeactivate(sim::Frame& f, MatchEvent* e) const;
  void Deactivate(sim::Frame& f, MatchEvent* e) const;

  // Applied only for a connected sender, an entity with MatchEvents and a
  // reference naming a MatchEventBehaviour: appends that event, inactive,
  // unless the list holds one with that behaviour. Anything else is ignored.
  void ApplySetMatchEvent(sim::Frame& f, int32_t sender, const CommandSetMatchEvent& command) const;

 private:
  const MatchEventBehaviour* BehaviourOf(const MatchEvent& e) const;

  const sim::AssetDB& assets_;
};

void RegisterMatchEventAssets(sim::AssetRegistry& registry);

}  // namespace ts
