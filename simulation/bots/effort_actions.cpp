/*
 * Moves a bot's action points up or down once per update and switches its Drained flag at the two
 * ends of the budget.
 */
#include "simulation/bots/effort_actions.h"

#include <algorithm>
#include <cstdint>

namespace ts::bot_nodes {
namespace {

constexpr int32_t kFullActionPoints = 100;

// Rounds down, so with t below 1 the upper bound is not reached: bounds 0 and 2 give 0 or 1.
int32_t WholeLerp(int32_t lo, int32_t hi, sim::FP t) {
  return static_cast<int32_t>(sim::fp::Floor(sim::fp::Lerp(sim::FP::FromInt(lo), sim::FP::FromInt(hi), t)).AsInt());
}

}  // namespace

void UpdateActionPoints::VisitFields(sim::FieldVisitor& v) {
  v.Field("RefillMin", RefillMin);
  v.Field("RefillMax", RefillMax);
  v.Field("DrainMin", DrainMin);
  v.Field("DrainMax", DrainMax);
}

void UpdateActionPoints::Update(sim::Frame& f, sim::EntityRef, AIContext& c) const {
  // Drawn before the null check, so an entity without a Bot uses up one number too.
  const sim::FP r = f.Random().NextFP();
  if (c.Bot == nullptr) return;
  Bot& bot = *c.Bot;
  const int32_t refill = WholeLerp(RefillMin, RefillMax, Personality(c, EPersonalityID::Intensity) * r);
  const int32_t drain = WholeLerp(DrainMin, DrainMax, r);
  if (bot.Drained) {
    // 64 bits: a huge authored refill must not wrap the budget round.
    const int64_t points = int64_t{bot.ActionPoints} + refill;
    if (points >= kFullActionPoints) {
      bot.ActionPoints = kFullActionPoints;
      bot.Drained = false;
    } else {
      bot.ActionPoints = static_cast<int32_t>(points);
    }
    return;
  }
  const int64_t points = int64_t{bot.ActionPoints} - drain;
  // Landing on exactly 0 leaves the bot fresh.
  if (points < 0) {
    bot.ActionPoints = 0;
    if (c.Controller != nullptr) SetButton(f, c.Controller->Input.Dash, false);
    bot.Drained = true;
  } else {
    // A negative drain would add points; the cap keeps the sum within 32 bits.
    bot.ActionPoints = static_cast<int32_t>(std::min<int64_t>(points, INT32_MAX));
  }
}

}  // namespace ts::bot_nodes
