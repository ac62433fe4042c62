/*
 * Answers the contact rules' questions from the frame: a missing ball manager or collider gives a
 * neutral value, while a character without its tuning throws, because no default could replace it.
 */
#include "simulation/character/character_contact.h"

#include <string>

#include "platform/sim/physics_collider.h"
#include "platform/sim/sim_error.h"
#include "platform/sim/system_list.h"
#include "simulation/character/character_system.h"

namespace ts {

sim::EntityRef MatchBall(sim::Frame& f) {
  const BallManager* manager = f.TryGetSingleton<BallManager>();
  return manager != nullptr ? manager->ballEntity : sim::EntityRef::None();
}

sim::FP ColliderRadius(const sim::Frame& f, sim::EntityRef e) {
  const sim::PhysicsCollider2D* collider = f.TryGet<sim::PhysicsCollider2D>(e);
  return collider != nullptr ? collider->radius : sim::fp::Zero;
}

const ASCharacter& CharacterTuning(const sim::Frame& f, sim::EntityRef e) {
  const CharacterSystem* system = sim::FindSystem<CharacterSystem>(f);
  const Character* character = f.TryGet<Character>(e);
  // Both lookups are tested before either is dereferenced below.
  if (system == nullptr || character == nullptr)
    throw sim::SimError("contact rules: entity " + std::to_string(e.index) + " is no character of the match");
  // Narrows the general behaviour to ASCharacter; a null result means another kind of asset. The
  // caller gets a reference to the asset itself, not a copy.
  const auto* tuning = sim::AssetAs<ASCharacter>(&system->BehaviourOf(*character, e));
  if (tuning == nullptr)
    throw sim::SimError("contact rules: the character of entity " + std::to_string(e.index) +
                        " names no ASCharacter (asset " + sim::AssetIdText(character->Behaviour) + ")");
  return *tuning;
}

}  // namespace ts
