/*
 * Turns the authored fields of the match's components into checked values and then into live
 * components. The prototypes hand their field lists to shared templates: VisitFields pairs a list
 * with extra range, kind and required rules, and Materialize fills a component in the frame from
 * the same list. Four prototypes also hold map entity ids and report them through
 * ForEachMapEntityId. Character and Training add a Validate for rules that no single field can
 * express. Character also has its own AddToEntity, because one of its lists belongs to another
 * system and has to survive an overwrite.
 */
#include "simulation/map/prototypes.h"

#include "platform/sim/asset_db.h"
#include "platform/sim/entity_prototype.h"
#include "simulation/ball/ball_behaviour.h"
#include "simulation/ball/kick_behaviour.h"
#include "simulation/character/character_behaviour.h"
#include "simulation/map/backboard_behaviour.h"
#include "simulation/map/goal_behaviour.h"
#include "simulation/map/prototype_fields.h"
#include "simulation/match/on_fire_behaviour.h"

namespace ts {
namespace {

// Both ends are allowed, so slots 0 to 7 pass and 8 is refused. Game applies this to the elements
// of Players and PlayerLink to its single slot, which keeps the two in step.
constexpr sim::IntRule kPlayerSlotRule{.min = 0, .max = 7};
// Shared by Goal.scoringTeam and TeamLink.team: 0 and 1 pass, 2 is refused.
constexpr sim::IntRule kTeamRule{.min = 0, .max = 1};
// Shared by the character's three kicks and by Kick. It limits the kind but does not set required;
// the check that a match's character really has its kicks is made on the PrototypeConfig that
// names it.
const sim::RefRule kKickRule{.kind = sim::KindOf<KickBehaviour>("KickBehaviour")};

}  // namespace

// Among the rules given here, only this reference and Character.Behaviour set required.
void Backboard_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<Backboard>(*this, v,
                         RuleFor(&Backboard_Prototype::behaviour, sim::RefRule{.required = true, .kind = sim::KindOf<BackboardBehaviour>("BackboardBehaviour")}));
}

// Works from the component's field list instead of naming members, so an authored field has to be
// in both the list and the prototype. The other Materialize bodies below follow the same pattern.
void Backboard_Prototype::Materialize(sim::Frame& f, Backboard& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Ball_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<Ball>(*this, v,
                         RuleFor(&Ball_Prototype::Behaviour, sim::RefRule{.kind = sim::KindOf<BallBehaviour>("BallBehaviour")}));
}

void Ball_Prototype::Materialize(sim::Frame& f, Ball& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// With no RuleFor, the fields keep just the rules of their forms. That still bounds ballEntity: -1
// is refused, while 0 is allowed and means no entity.
void BallManager_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<BallManager>(*this, v); }

void BallManager_Prototype::Materialize(sim::Frame& f, BallManager& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// Walks the same field list as Materialize, so an id field is both reported here and resolved
// there.
void BallManager_Prototype::ForEachMapEntityId(const Visit& visit) const {
  VisitListedMapEntityIds<BallManager>(*this, "", visit);
}

void Bot_Prototype::Materialize(sim::Frame& f, Bot& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// The three kicks are separate fields under one rule, so a further kick needs its own RuleFor line
// as well as a member.
void Character_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<Character>(*this, v,
                         RuleFor(&Character_Prototype::Behaviour, sim::RefRule{.required = true, .kind = sim::KindOf<CharacterBehaviour>("CharacterBehaviour")}),
                         RuleFor(&Character_Prototype::Lobkick, kKickRule),
                         RuleFor(&Character_Prototype::Groundkick, kKickRule),
                         RuleFor(&Character_Prototype::Aerialkick, kKickRule));
}

// Compares this prototype with a single reference one. If three prototypes name A, B and A in id
// order, the first passes against itself, the second fails and the third passes. The error lands
// on the one that differs and gives the path of the one that set the behaviour.
void Character_Prototype::Validate(sim::AssetValidation& v, std::string_view field) const {
  // The first character prototype in id order sets the behaviour for all.
  const sim::AssetDB& assets = v.Assets();
  for (size_t i = 0; i < assets.Count(); ++i) {
    const auto* prototype = dynamic_cast<const sim::EntityPrototype*>(&assets.At(i));
    // Assets of other types and entity prototypes without a Character both leave this null and are
    // skipped.
    const auto* first = prototype != nullptr
                            ? dynamic_cast<const Character_Prototype*>(prototype->components.Find(Character::kTypeName))
                            : nullptr;
    if (first == nullptr) continue;
    if (first->Behaviour != Behaviour) {
      v.Fail(std::string(field) + ".Behaviour", "names another behaviour than '" + prototype->Path() +
                                                    "' does: one behaviour drives every character");
    }
    // Stops after one comparison whether or not it matched; going on would measure this prototype
    // against later ones too and could report it several times.
    return;
  }
}

void Character_Prototype::Materialize(sim::Frame& f, Character& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// Serves both a new Character and one being overwritten. The list handle is copied out first,
// because tackleTargets is not an authored field and the overwrite would drop it.
bool Character_Prototype::AddToEntity(sim::Frame& f, sim::EntityRef e, sim::MaterializeContext& ctx) const {
  const Character* existing = f.TryGet<Character>(e);
  const sim::FrameListRef<sim::EntityRef> targets = existing != nullptr ? existing->tackleTargets : sim::FrameListRef<sim::EntityRef>{};
  const bool added = MaterializeOnto<Character>(*this, f, e, ctx);
  // False when the entity had no Character or its list was not yet allocated; there is then
  // nothing to restore. Otherwise the old handle goes back into the component and the list is
  // emptied in place, so no second list is needed.
  if (targets.IsAllocated()) {
    f.Get<Character>(e).tackleTargets = targets;
    f.List(targets).Clear();
  }
  return added;
}

void Controller_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Controller>(*this, v); }

void Controller_Prototype::Materialize(sim::Frame& f, Controller& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// Two rules serve one field: the first is for the list itself, the second for its elements, so {
// 0, 8 } fails because of its second element.
void Game_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<Game>(*this, v,
                         RuleFor(&Game_Prototype::Players, sim::ListRule{}, kPlayerSlotRule));
}

void Game_Prototype::Materialize(sim::Frame& f, Game& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Goal_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<Goal>(*this, v,
                         RuleFor(&Goal_Prototype::behaviour, sim::RefRule{.kind = sim::KindOf<GoalBehaviour>("GoalBehaviour")}),
                         RuleFor(&Goal_Prototype::scoringTeam, kTeamRule));
}

void Goal_Prototype::Materialize(sim::Frame& f, Goal& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Goals_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Goals>(*this, v); }

void Goals_Prototype::Materialize(sim::Frame& f, Goals& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Kick_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<Kick>(*this, v,
                         RuleFor(&Kick_Prototype::Behaviour, kKickRule));
}

void Kick_Prototype::Materialize(sim::Frame& f, Kick& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// The bounds of Charge are fixed-point values, zero and 100, so it may hold fractions.
void OnFire_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<OnFire>(*this, v,
                         RuleFor(&OnFire_Prototype::Behaviour, sim::RefRule{.kind = sim::KindOf<OnFireBehaviour>("OnFireBehaviour")}),
                         RuleFor(&OnFire_Prototype::Charge, sim::FPRule{.min = sim::FP{}, .max = sim::FP::FromInt(100)}));
}

void OnFire_Prototype::Materialize(sim::Frame& f, OnFire& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void OnFires_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<OnFires>(*this, v); }

void OnFires_Prototype::Materialize(sim::Frame& f, OnFires& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void PlayerLink_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<PlayerLink>(*this, v,
                         RuleFor(&PlayerLink_Prototype::Player, kPlayerSlotRule));
}

void PlayerLink_Prototype::Materialize(sim::Frame& f, PlayerLink& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// scoreboardStats needs no extra rule: its form already demands the fixed length of 4, so content
// with 3 or 5 entries is refused at load.
void Score_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Score>(*this, v); }

void Score_Prototype::Materialize(sim::Frame& f, Score& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void SpawnPoint_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<SpawnPoint>(*this, v,
                         RuleFor(&SpawnPoint_Prototype::index, sim::IntRule{.min = 0}));
}

void SpawnPoint_Prototype::Materialize(sim::Frame& f, SpawnPoint& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// The upper ends differ: team stops at 1 but index at 2, which gives each team the indices 0, 1
// and 2.
void TeamLink_Prototype::VisitFields(sim::FieldVisitor& v) {
  VisitListedFields<TeamLink>(*this, v,
                         RuleFor(&TeamLink_Prototype::team, kTeamRule),
                         RuleFor(&TeamLink_Prototype::index, sim::IntRule{.min = 0, .max = 2}));
}

void TeamLink_Prototype::Materialize(sim::Frame& f, TeamLink& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// The limit on teamName comes from its form: a name of 17 letters is refused at load, where at
// most 16 are allowed.
void TeamManager_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<TeamManager>(*this, v); }

void TeamManager_Prototype::Materialize(sim::Frame& f, TeamManager& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void TeamManager_Prototype::ForEachMapEntityId(const Visit& visit) const {
  VisitListedMapEntityIds<TeamManager>(*this, "", visit);
}

void Training_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Training>(*this, v); }

// The steps become a dictionary, which holds one value per key, so a repeated key could not keep
// both steps. Keys 4, 1, 4 are reported at steps[2].Key as repeating element 0.
void Training_Prototype::Validate(sim::AssetValidation& v, std::string_view field) const {
  CheckUniqueKeys(v, std::string(field) + ".steps", steps);
}

void Training_Prototype::Materialize(sim::Frame& f, Training& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Training_Prototype::ForEachMapEntityId(const Visit& visit) const {
  VisitListedMapEntityIds<Training>(*this, "", visit);
}

void Velocity_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Velocity>(*this, v); }

void Velocity_Prototype::Materialize(sim::Frame& f, Velocity& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void Waypoint_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<Waypoint>(*this, v); }

void Waypoint_Prototype::Materialize(sim::Frame& f, Waypoint& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

void WaypointManager_Prototype::VisitFields(sim::FieldVisitor& v) { VisitListedFields<WaypointManager>(*this, v); }

void WaypointManager_Prototype::Materialize(sim::Frame& f, WaypointManager& c, sim::MaterializeContext& ctx) const {
  MaterializeListedFields(*this, f, c, ctx);
}

// The ids sit in a list here, so there can be none or many; the materialised list keeps their
// order.
void WaypointManager_Prototype::ForEachMapEntityId(const Visit& visit) const {
  VisitListedMapEntityIds<WaypointManager>(*this, "", visit);
}

}  // namespace ts
