// AIContext: what every node of a bot's state machine is handed for one tick.
// ControllerSystem fills one record per tick and reuses it for each bot in
// turn; nothing in it outlives the tick (the agents and blackboards in the
// frame carry a bot's memory). The toolkit's part (bots::AgentContext) holds
// the agent, the agent's configuration set `config` (the bot's personality
// set) and the bot's `blackboard`.
//
// The component pointers are references into the frame for this tick only;
// nodes write the bot's input through `Controller`.
#pragma once

#include <cstdint>

#include "platform/bots/agent_context.h"
#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"
#include "simulation/state/components.h"

namespace ts {

struct AIContext : bots::AgentContext {
  // Once per tick.
  sim::EntityRef BallEntity;   // the match ball; None when there is none
  sim::FPVector2 PositionBall;  // (0, 0) without a ball

  // Per bot.
  ts::Bot* Bot = nullptr;
  ts::Character* Character = nullptr;
  sim::Transform2D* Transform = nullptr;
  ts::Controller* Controller = nullptr;
  int32_t Team = 0;  // 0 or 1
  sim::FPVector2 PositionSelf;
  // The two team mates' slot positions. Mate A is slot (own + 2) mod 3 and
  // mate B slot (own + 1) mod 3: the reverse of TeamManager::GetTeamMate,
  // whose first mate (flag false) is slot (own + 1) mod 3. An empty slot, or
  // one whose entity has no position, gives (0, 0).
  sim::FPVector2 PositionMateA;
  sim::FPVector2 PositionMateB;
  // The characters in slots 0, 1 and 2 of the other team; None for an empty slot.
  sim::EntityRef EnnemyEntityA;
  sim::EntityRef EnnemyEntityB;
  sim::EntityRef EnnemyEntityC;
  // +1 for team 0, -1 for team 1: the direction along x in which the bot's side attacks.
  sim::FP AttackDirection;
  // From the match's map: the field's centre and the distance along x from
  // it to each goal point (the ordinary pitch's: the origin and 40).
  sim::FPVector2 FieldCentre;
  sim::FP GoalPointX = sim::FP::FromInt(40);
};

}  // namespace ts
