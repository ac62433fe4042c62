// CharacterSystem: runs every character's behaviour once per tick (in every
// game state but None and MatchStarting), hands a late-joining human the
// character its bot played so far, and counts idle ticks of humans in public
// matches to warn and then drop them. It also owns each character's list of
// tackle targets, allocated with the Character and freed with it.
//
// One behaviour asset drives every character: the one the first character
// names, each tick. Content validation makes every character prototype name
// the same one; a character naming none stops the session (SimError).
#pragma once

#include "platform/sim/entity.h"
#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/character/character_behaviour.h"
#include "simulation/character/character_filter.h"
#include "simulation/events/system_handlers.h"
#include "simulation/events/system_kind.h"
#include "simulation/match/match_setup.h"
#include "simulation/state/components.h"

namespace ts {

class CharacterSystem : public sim::System, public CharacterSystemHandlers {
 public:
  static constexpr SystemKind kKind = SystemKind::PerTick;
  // `match` gives the behaviour assets and whether the match is private; it
  // must outlive the system.
  explicit CharacterSystem(const MatchSetup& match) : System("CharacterSystem"), match_(match) {}

  void Update(sim::Frame& f) override;

  // Only for a human's character (with a PlayerLink) in a round state (3 to
  // 7): the late-join step, then, in a public match, the inactivity step.
  void PlayerConnectivity(sim::Frame& f, CharacterFilter& c) const;
  // While the human waits (PlayerLink.Ready false), LateJoinTimer runs down;
  // at 0 or below the character is handed over and the timer set to 0.
  static void CheckForLateJoinPlayers(sim::Frame& f, const PlayerLink& link, CharacterFilter& c);
  // Counts idle ticks in DisconnectedTicks; the warning at exactly 1200, the
  // drop request at exactly 1800.
  static void CheckforAFKPlayers(sim::Frame& f, const PlayerLink& link, CharacterFilter& c);

  // The behaviour the character names; SimError when it names none.
  const CharacterBehaviour& BehaviourOf(const Character& character, sim::EntityRef entity) const;

  // Switches a character's state through its behaviour; an entity that is
  // not a whole character is left alone.
  void SwitchCharacterState(sim::Frame& f, sim::EntityRef entity, ECharacterState state) override;
  void OnAdded(sim::Frame& f, sim::EntityRef entity, Character& character) override;
  void OnRemoved(sim::Frame& f, sim::EntityRef entity, Character& character) override;

 private:
  const MatchSetup& match_;
};

}  // namespace ts
