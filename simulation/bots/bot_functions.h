// BotFunctions: the queries on a bot's context that several nodes share.
// They only read; positions are the context's slot positions, so an empty
// mate slot stands at (0, 0).
#pragma once

#include "platform/sim/entity.h"
#include "platform/sim/fp.h"
#include "platform/sim/frame.h"
#include "simulation/character/ai_context.h"
#include "simulation/bots/selectors.h"

namespace ts::BotFunctions {

// The bot is strictly nearer the ball than both mates; a tie is false, so two
// bots at the same distance are neither of them closest.
bool AmIClosestToTheBall(const AIContext& context);

// The ball lies strictly behind the rearmost of the bot and its mates, along
// the bot's attack.
bool IsTheBallBehindOurTeam(const AIContext& context);

// Who holds the ball (Ball.playerHeld): Neither, nobody; Friendly, a
// character of the bot's side, the bot included; Enemy, anyone else (also a
// holder without a team); Both is always false.
bool DoesTeamHaveBall(const sim::Frame& f, sim::EntityRef bot, const AIContext& context, ETeamComparison team);

// The same test on a given holder, which may be None.
bool IsHolder(const sim::Frame& f, sim::EntityRef bot, sim::EntityRef holder, ETeamComparison team);

// The ball's tactical position compared with `reference`.
bool CheckBallTacticalPosition(const AIContext& context, sim::FP reference, EValueComparison comparison);

constexpr sim::FP MinFP(sim::FP value0, sim::FP value1) { return value1 < value0 ? value1 : value0; }

// From the bot, mate A or mate B to the ball; 100 for any other selector.
sim::FP GetDistanceToBall(const AIContext& context, ETeamMate teamMate);

}  // namespace ts::BotFunctions
