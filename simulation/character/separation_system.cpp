// SeparationSystem: characters standing inside each other drift apart.
#include "simulation/character/separation_system.h"

#include <array>

#include "platform/sim/fp_vector.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// Only nearer than this (squared distance) do two characters push.
constexpr FP kSeparationRange = FP::FromRaw(98304);  // 1.5
// The push in units per second is kSeparationForce / max(kMinDivisor, d^2).
constexpr FP kSeparationForce = FP::FromInt(3);
constexpr FP kMinDivisor = sim::fp::Half;

bool IsSeparated(ECharacterState s) {
  return s == ECharacterState::SeekBall || s == ECharacterState::HoldBall || s == ECharacterState::Dodging ||
         s == ECharacterState::Knockbacked || s == ECharacterState::Exhausted;
}

struct Slot {
  sim::EntityRef entity;
  FPVector2 position;
};

// Team 0's three slots, then team 1's. A slot without a placed entity holds
// none and sits off the pitch.
std::array<Slot, 6> TakeSnapshot(sim::Frame& f) {
  std::array<Slot, 6> slots;
  slots.fill(Slot{sim::EntityRef::None(), FPVector2{FP::FromInt(-100), FP::FromInt(-100)}});
  const TeamManager* manager = f.TryGetSingleton<TeamManager>();
  if (manager == nullptr) return slots;
  for (int32_t team = 0; team < 2; ++team) {
    for (int32_t index = 0; index < 3; ++index) {
      const sim::EntityRef e = manager->teams[team].entities[index];
      if (const sim::Transform2D* transform = f.TryGet<sim::Transform2D>(e))
        slots[static_cast<size_t>(team * 3 + index)] = Slot{e, transform->position};
    }
  }
  return slots;
}

}  // namespace

void SeparationSystem::Update(sim::Frame& f) {
  const std::array<Slot, 6> slots = TakeSnapshot(f);
  const FP dt = f.DeltaTime();
  for (auto [e, character, transform, vertical] : f.Filter<Character, sim::Transform2D, sim::Transform2DVertical>()) {
    character->Separation = FPVector2::Zero();
    if (!IsSeparated(character->CurrentState)) continue;
    const FPVector2 p = transform->position;
    for (const Slot& slot : slots) {
      // An empty slot has nobody to push with.
      if (slot.entity == e || !slot.entity.IsValid()) continue;
      const FPVector2 diff = p - slot.position;
      const FP d2 = sim::SqrLength(diff);
      if (d2 >= kSeparationRange) continue;
      const sim::Transform2DVertical* other = f.TryGet<sim::Transform2DVertical>(slot.entity);
      if (other == nullptr) continue;
      // Where the other's bottom and top fall on this character's span, 0 to 1
      // when inside it; both beyond the same end means they do not overlap.
      // Content validation keeps the height from being 0.
      const FP g = (other->position - vertical->position) / vertical->height;
      const FP h = (other->position + other->height - vertical->position) / vertical->height;
      if ((g < sim::fp::Zero && h < sim::fp::Zero) || (g > sim::fp::One && h > sim::fp::One)) continue;
      transform->position += sim::Normalized(diff) * (kSeparationForce / sim::fp::Max(kMinDivisor, d2)) * dt;
    }
  }
}

}  // namespace ts
