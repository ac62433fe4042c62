/*
 * Answers questions about an entity's team and modifiers from a const frame, and turns angles into
 * directions. The team and modifier queries fetch their component with TryGet and treat a missing
 * one as an ordinary case, answering false or a fallback value, so callers need no test
 * beforehand. Team checks go through LinkOf and modifier reads through FindModifier, while the
 * direction functions depend on the angle alone.
 */
#include "simulation/match/turfstorm_helper.h"

#include "platform/sim/fp_math.h"
#include "simulation/state/components.h"

namespace ts::TurfstormHelper {
namespace {

const TeamLink* LinkOf(const sim::Frame& f, sim::EntityRef e) { return f.TryGet<TeamLink>(e); }

// The entity's entry for a modifier, or null.
const Modifier* FindModifier(const sim::Frame& f, sim::EntityRef e, EModifier modifier) {
  const Modifiers* m = f.TryGet<Modifiers>(e);
  // The component can exist before its dictionary does, so the reference is tested before
  // f.Dictionary resolves it.
  if (m == nullptr || !m->categoriesRef.IsAllocated()) return nullptr;
  return f.Dictionary(m->categoriesRef).TryGet(modifier);
}

}  // namespace

bool AreInSameTeam(const sim::Frame& f, sim::EntityRef a, sim::EntityRef b) {
  const TeamLink* la = LinkOf(f, a);
  const TeamLink* lb = LinkOf(f, b);
  return la != nullptr && lb != nullptr && la->team == lb->team;
}

bool IsInTeam(const sim::Frame& f, sim::EntityRef e, int32_t team) {
  const TeamLink* l = LinkOf(f, e);
  return l != nullptr && l->team == team;
}

sim::FP GetTeamAttackDirection(int32_t team) { return team == TEAM_RED ? sim::fp::One : -sim::fp::One; }

sim::EntityRef GetBot(const sim::Frame& f) {
  // Filtering only reads; it needs the frame's non-const interface.
  for (auto [e, character, bot, link] : const_cast<sim::Frame&>(f).Filter<Character, Bot, TeamLink>()) {
    (void)character, (void)bot, (void)link;
    return e;
  }
  return sim::EntityRef::None();
}

sim::FPVector2 RadToDir(sim::FP radians) { return {sim::FPMath::Cos(radians), sim::FPMath::Sin(radians)}; }

sim::FPVector2 ToDirection(sim::FP radians) {
  // Unsigned, so that the most negative angle has a magnitude too.
  const uint64_t magnitude = sim::detail::RawMagnitude(radians.raw);
  // The remainder is below one full turn, so it fits a signed raw value again, even for a
  // magnitude of 2^63.
  const sim::FP reduced =
      sim::FP::FromRaw(static_cast<int64_t>(magnitude % static_cast<uint64_t>(sim::fp::Pi2.raw)));
  const sim::FP sine = sim::FPMath::Sin(reduced);
  // Cosine is even and sine is odd, so only y takes the sign: -pi/2 is looked up as pi/2, about
  // (0, 1), and becomes (0, -1).
  return {sim::FPMath::Cos(reduced), radians.raw < 0 ? -sine : sine};
}

sim::FP ApplyModifier(const sim::Frame& f, sim::EntityRef e, EModifier modifier, sim::FP baseValue) {
  return ApplyModifier(f, e, modifier, baseValue, baseValue);
}

sim::FP ApplyModifier(const sim::Frame& f, sim::EntityRef e, EModifier modifier, sim::FP baseValue,
                      sim::FP defaultValue) {
  const Modifier* m = FindModifier(f, e, modifier);
  // The fallback is returned as given, without any arithmetic: base 10 with default -7 gives -7.
  if (m == nullptr) return defaultValue;
  // values: the product of the multiplicative sources, then the sum of the additive ones.
  return (baseValue + m->values[1]) * m->values[0];
}

bool TryGetModifier(const sim::Frame& f, sim::EntityRef e, EModifier modifier) {
  return FindModifier(f, e, modifier) != nullptr;
}

}  // namespace ts::TurfstormHelper
