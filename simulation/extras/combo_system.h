// Team combos: a scoring layer over the match. Four systems, each enabled on
// its own, watch passes, regains, stomps, tackles, knockbacks and goals and
// keep per-character points (TempScore) and action counts (Multiplier) in the
// Combo component:
//   SimpleComboSystem  a personal charge; two quick goals set a character on fire;
//   PassComboSystem    a team's passing chain above 4 is worth one extra goal;
//   GoalComboSystem    the same with stomps, tackles and knockbacks, above 9;
//   ActionComboSystem  points for every action, turned into goals with a multiplier.
// Team totals are the integer parts of the sums over the entities with a Combo
// and a TeamLink of that team. Goals change only through GoalSystem's
// AddGoals and SetGoals.
#pragma once

#include "platform/sim/asset_db.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"
#include "simulation/map/extra_prototypes.h"
#include "simulation/events/signals.h"

namespace ts {

// The charge operations of one Combo.
struct ComboOps {
  // Charge := clamp(Charge + amount, 0, 1); Timer := cooldown unless on fire.
  // 1 when the unclamped sum is 1 or more, -1 when 0 or less, else 0.
  static int32_t ModifyCharge(Combo& c, sim::FP amount, sim::FP cooldown);
  static void ActivateOnFire(Combo& c, sim::FP duration);
  static void DeactivateOnFire(Combo& c);
};

// The base of the four: no update of its own, and the team accounting that
// the pass, goal and action combos share.
class ComboSystem : public sim::System {
 public:
  // `assets` gives the combo prototypes' settings; it must outlive the system.
  ComboSystem(std::string_view name, const sim::AssetDB& assets) : System(name), assets_(assets) {}

  void Update(sim::Frame&) override {}

  // Nothing without a Combo; else one more action and `score` more points,
  // then EventOnTempScoreChanged with the team's total (not the entity's own).
  static void AddTempScore(sim::Frame& f, sim::EntityRef e, int32_t score);
  static int32_t GetTempScoreTotal(const sim::Frame& f, int32_t team);
  static int32_t GetMultiplierTotal(const sim::Frame& f, int32_t team);
  // Every member's points to 0, one EventOnTempScoreChanged (team, 0) per
  // member; with `offEvents` also EventOnFireStatusChanged (member, false).
  static void ResetTempScore(sim::Frame& f, int32_t team, bool offEvents = false);
  static void ResetMultiplierTeam(sim::Frame& f, int32_t team);
  static void ResetMultiplierEntity(sim::Frame& f, sim::EntityRef e);

  // Who a tackle credits: the tackled character when it dodged in time, the
  // tackler when it took the ball off a character not itself tackling head-on
  // (or in the air with the tackled); nobody (None) otherwise.
  struct TackleCredit {
    sim::EntityRef entity;
    bool tackler = false;
  };
  static TackleCredit CreditTackle(const sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled);
  // Who a knockback credits: a character instigator, a ball's last holder;
  // None for anything else or a target without a Combo.
  static sim::EntityRef CreditKnockback(const sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target);

 protected:
  const sim::AssetDB& assets_;
};

class SimpleComboSystem final : public ComboSystem, public ISignalOnGoal {
 public:
  explicit SimpleComboSystem(const sim::AssetDB& assets) : ComboSystem("SimpleComboSystem", assets) {}

  // On fire for OnFireDuration, then off once the full charge has drained
  // (one unit a second); the off event repeats while a charge stays empty.
  void Update(sim::Frame& f) override;
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
              sim::EntityRef scorerEntity) override;
};

// The passing chain shared by the pass and goal combos, with its threshold.
class ChainComboSystem : public ComboSystem, public ISignalOnGoal, public ISignalOnBallChangeOwner {
 public:
  ChainComboSystem(std::string_view name, const sim::AssetDB& assets, int32_t threshold)
      : ComboSystem(name, assets), threshold_(threshold) {}

  // Per ball: whether each team's chain is above the threshold.
  void Update(sim::Frame& f) override;
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
              sim::EntityRef scorerEntity) override;
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner, sim::EntityRef newOwner) override;

 private:
  int32_t threshold_;
};

class PassComboSystem final : public ChainComboSystem {
 public:
  explicit PassComboSystem(const sim::AssetDB& assets) : ChainComboSystem("PassComboSystem", assets, 4) {}
};

class GoalComboSystem final : public ChainComboSystem,
                              public ISignalDidStompResponse,
                              public ISignalGotTackledResponse,
                              public ISignalKnockbackPlayer {
 public:
  explicit GoalComboSystem(const sim::AssetDB& assets) : ChainComboSystem("GoalComboSystem", assets, 9) {}

  void DidStompResponse(sim::Frame& f, sim::EntityRef jumping_player) override;
  void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                          sim::FPVector2 tackleVector) override;
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
};

class ActionComboSystem final : public ComboSystem,
                                public ISignalOnGoal,
                                public ISignalOnBallChangeOwner,
                                public ISignalDidStompResponse,
                                public ISignalGotTackledResponse,
                                public ISignalKnockbackPlayer {
 public:
  explicit ActionComboSystem(const sim::AssetDB& assets) : ComboSystem("ActionComboSystem", assets) {}

  // A loose ball lying still for over 2 s breaks its last holder's team's
  // chain; a team at 100 points or more is on fire, said every tick.
  void Update(sim::Frame& f) override;
  void OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef ballEntity,
              sim::EntityRef scorerEntity) override;
  void OnBallChangeOwner(sim::Frame& f, sim::EntityRef ball, sim::EntityRef oldOwner, sim::EntityRef newOwner) override;
  void DidStompResponse(sim::Frame& f, sim::EntityRef jumping_player) override;
  void GotTackledResponse(sim::Frame& f, sim::EntityRef tackler, sim::EntityRef tackled,
                          sim::FPVector2 tackleVector) override;
  void KnockbackPlayer(sim::Frame& f, sim::EntityRef instigator, sim::EntityRef target, sim::FPVector2 knockback,
                       sim::FP duration, sim::FP friction, bool applyOppositeForceToInstigator) override;
};

}  // namespace ts
