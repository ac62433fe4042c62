// Every field of a component or record either is authored by its prototype
// or is named below as state only the match writes, and every authored field
// of a component reaches it through Materialize. A field added to a component
// fails here until its prototype visits and materialises it or it joins the
// component's list of match-only state.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/sim/asset_fields.h"
#include "platform/sim/asset_registry.h"
#include "platform/sim/component_prototype.h"
#include "platform/sim/frame.h"
#include "simulation/map/extra_prototypes.h"
#include "simulation/map/prototypes.h"
#include "simulation/map/record_prototypes.h"
#include "simulation/session/asset_types.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/field_list.h"

namespace ts {
namespace {

// The top-level names a prototype hands the content loader.
class VisitedNames final : public sim::FieldVisitor {
 public:
  // A set drops repeated names and iterates in sorted order, so the text FieldGaps builds from it
  // does not depend on the order in which a prototype visits its fields.
  std::set<std::string> names;

 protected:
  void Add(std::string_view name) { names.emplace(name); }
  void VisitFP(std::string_view n, sim::FP&, const sim::FPRule&) override { Add(n); }
  void VisitBool(std::string_view n, bool&) override { Add(n); }
  void VisitInt(std::string_view n, int64_t&, int64_t, int64_t, const sim::IntRule&) override { Add(n); }
  void VisitUInt64(std::string_view n, uint64_t&) override { Add(n); }
  void VisitText(std::string_view n, std::string&, const sim::TextRule&) override { Add(n); }
  void VisitEnum(std::string_view n, int32_t&, std::span<const sim::EnumName>) override { Add(n); }
  void VisitVector2(std::string_view n, sim::FPVector2&) override { Add(n); }
  void VisitVector3(std::string_view n, sim::FPVector3&) override { Add(n); }
  void VisitCurve(std::string_view n, sim::FPCurve&) override { Add(n); }
  void VisitLayerMask(std::string_view n, sim::LayerMask&) override { Add(n); }
  void VisitColor(std::string_view n, sim::Color&) override { Add(n); }
  void VisitRef(std::string_view n, sim::AssetRef&, const sim::RefRule&) override { Add(n); }
  // Keeps the record's own name without descending into it, so a nested field such as a button's
  // "current" cannot pass for a field of the component. VisitList holds back in the same way; the
  // fields of nested records are compared when the record itself is checked.
  void VisitRecord(std::string_view n, sim::RecordAccess&) override { Add(n); }
  void VisitList(std::string_view n, sim::ListAccess&, const sim::ListRule&) override { Add(n); }
  void VisitComponents(std::string_view n, sim::ComponentPrototypeSet&) override { Add(n); }
};

// What is wrong with how prototype P covers the fields of C, given the
// fields the match alone writes and the settings P holds that are no field
// of C (Materialize turns them into something else); empty when nothing is.
template <FieldListed C, class P>
std::string FieldGaps(std::initializer_list<std::string_view> matchOnly,
                      std::initializer_list<std::string_view> settingsOnly = {}) {
  std::set<std::string> fields;
  // A default-constructed C is enough because the values are ignored here; what counts are the
  // names its ForEachField reports, which must be spelled exactly as the prototype's VisitFields
  // spells them.
  C{}.ForEachField([&](const char* name, const auto&) { fields.emplace(name); });
  P prototype{};
  VisitedNames visited;
  prototype.VisitFields(visited);
  const std::set<std::string> listed(matchOnly.begin(), matchOnly.end());
  const std::set<std::string> settings(settingsOnly.begin(), settingsOnly.end());

  // Gaps of several kinds add up in one string: first the missing fields, then the visited names,
  // then the match-only list, sorted within each group. The tests compare the whole string, so the
  // wording, the order and the trailing "; " are part of the result.
  std::string gaps;
  auto tell = [&](const char* what, const std::string& name) { gaps += std::string(what) + " " + name + "; "; };
  for (const std::string& f : fields) {
    if (!visited.names.contains(f) && !listed.contains(f)) tell("missing from the prototype:", f);
  }
  for (const std::string& n : visited.names) {
    // This check and the next are independent, so one name can be told twice. A settings name is
    // excused from being a field of C and from nothing else: listed as match-only as well, it
    // would still be told.
    if (!fields.contains(n) && !settings.contains(n)) tell("no field of the component:", n);
    if (listed.contains(n)) tell("authored, yet listed as match-only:", n);
  }
  for (const std::string& n : listed) {
    if (!fields.contains(n)) tell("listed as match-only, yet no field:", n);
  }
  return gaps;
}

// Gives every field a prototype visits a value other than zero (lists one
// element, map entity ids the first entity of the table), and keeps the
// top-level names it set.
class Filler final : public sim::FieldVisitor {
 public:
  std::set<std::string> names;

 protected:
  void Add(std::string_view name) {
    // Names met inside a record or a list element are skipped, as they could equal a top-level
    // field's name and make FieldsNotMaterialized look at a field the prototype never visited.
    if (depth_ == 0) names.emplace(name);
  }
  void VisitFP(std::string_view n, sim::FP& v, const sim::FPRule&) override {
    Add(n);
    v = sim::FP::FromInt(1);
  }
  void VisitBool(std::string_view n, bool& v) override {
    Add(n);
    v = true;
  }
  void VisitInt(std::string_view n, int64_t& v, int64_t lo, int64_t hi, const sim::IntRule&) override {
    Add(n);
    // The value is 1 unless the bounds exclude it: with lo = 5 it becomes 5. For a map entity id,
    // 1 means the first entity of the table, since ids are positions plus one and 0 is none.
    v = std::clamp<int64_t>(1, lo, hi);
  }
  void VisitUInt64(std::string_view n, uint64_t& v) override {
    Add(n);
    v = 1;
  }
  void VisitText(std::string_view n, std::string& v, const sim::TextRule&) override {
    Add(n);
    v = "x";
  }
  void VisitEnum(std::string_view n, int32_t& v, std::span<const sim::EnumName> values) override {
    Add(n);
    // Takes the last named value because the first may well be 0, which could not be told from a
    // field left unset. With no names to choose from, 1 serves.
    v = values.empty() ? 1 : values.back().value;
  }
  void VisitVector2(std::string_view n, sim::FPVector2& v) override {
    Add(n);
    v = {sim::fp::One, sim::fp::One};
  }
  void VisitVector3(std::string_view n, sim::FPVector3& v) override {
    Add(n);
    v = {sim::fp::One, sim::fp::One, sim::fp::One};
  }
  void VisitCurve(std::string_view n, sim::FPCurve& v) override {
    Add(n);
    v.Add({sim::fp::Zero, sim::fp::One, sim::fp::Zero, sim::fp::Zero});
  }
  void VisitLayerMask(std::string_view n, sim::LayerMask& v) override {
    Add(n);
    v = sim::LayerMask::Of(1);
  }
  void VisitColor(std::string_view n, sim::Color& v) override {
    Add(n);
    v = {1, 1, 1, 1};
  }
  void VisitRef(std::string_view n, sim::AssetRef& v, const sim::RefRule&) override {
    Add(n);
    // The number need not name an asset: FieldsNotMaterialized adds none to its database and looks
    // just for a reference that differs from the zero one.
    v = sim::AssetRef{1};
  }
  void VisitRecord(std::string_view n, sim::RecordAccess& record) override {
    Add(n);
    // The depth goes up after the record's own name is kept and comes down once its fields are
    // filled. The nested fields thus receive values, which makes the whole record differ from
    // zero, while their names stay out of the set.
    ++depth_;
    record.VisitFields(*this);
    --depth_;
  }
  void VisitList(std::string_view n, sim::ListAccess& list, const sim::ListRule&) override {
    Add(n);
    ++depth_;
    // One element is enough even for a fixed array: CopyFixed copies min(N, size) elements, so a
    // list of 1 for an array of 4 sets element 0 and leaves the other three at zero. The array
    // still differs from an all-zero one, and the length rule is not applied here.
    list.Reset(1);
    list.VisitElement(0, *this);
    --depth_;
  }
  void VisitComponents(std::string_view n, sim::ComponentPrototypeSet&) override { Add(n); }

 private:
  int depth_ = 0;
};

// The authored fields of C that Materialize leaves at zero: the prototype
// registered under C's name is filled by the Filler and added to an entity
// of a fresh frame.
template <FieldListed C>
std::string FieldsNotMaterialized() {
  sim::AssetRegistry types;
  RegisterAssetTypes(types);
  const sim::AssetDB assets;
  // C may be any component of the list below, optional ones such as Hook, Health or Combo
  // included, so the frame is laid out with all these options on.
  sim::Frame frame(MatchFrameLayout({.abilities = true,
                                     .hook = true,
                                     .items = true,
                                     .modifiers = true,
                                     .health = true,
                                     .fieldColor = true,
                                     .matchEvents = true,
                                     .combos = true}));
  // Gives the Filler's map entity id 1 something to resolve to: 1 is the entity at position 0.
  // With an empty table the id would resolve to none, and a correctly materialised reference would
  // look like one left out.
  const std::vector<sim::EntityRef> table{frame.Create(), frame.Create()};
  sim::MaterializeContext ctx(assets, table);
  // The prototype comes from the registry by name, not from the P that Check was given, so what is
  // tested is the type registered for content under C's kTypeName. That name has to be registered,
  // as the result is used at once.
  std::unique_ptr<sim::ComponentPrototype> prototype = types.CreateComponentPrototype(C::kTypeName);
  Filler filler;
  // Must come before AddToEntity, which materialises the values the prototype holds at that
  // moment.
  prototype->VisitFields(filler);
  const sim::EntityRef e = frame.Create();
  prototype->AddToEntity(frame, e, ctx);

  // Holds "name=value" texts of a zero C. Dumping to text lets fields of differing types be
  // compared in one way, and the name in front keeps a field from matching another field's zero.
  std::set<std::string> unset;
  C{}.ForEachField([&](const char* name, const auto& zero) {
    std::string out;
    DumpValue(out, zero);
    unset.emplace(std::string(name) + "=" + out);
  });
  std::string gaps;
  frame.Get<C>(e).ForEachField([&](const char* name, const auto& field) {
    std::string out;
    DumpValue(out, field);
    // A field is told when the Filler set it in the prototype and the component still dumps as its
    // zero. Suppose colour was filled with 1 but Materialize skipped it: its text equals the one
    // in `unset`, so "colour " is added. Match-only fields are not in filler.names and may stay
    // zero.
    if (filler.names.contains(name) && unset.contains(std::string(name) + "=" + out)) gaps += std::string(name) + " ";
  });
  return gaps;
}

// ---- The planted omission: a prototype that forgot a field.

struct Lantern {
  static constexpr const char* kTypeName = "Lantern";
  sim::FP brightness = {};
  int32_t colour = {};
  sim::FP flicker = {};  // written by the match only

  template <class F>
  void ForEachField(F&& f) const {
    f("brightness", brightness);
    f("colour", colour);
    f("flicker", flicker);
  }
};

// Needs no base class: FieldGaps asks of P just a default value and a VisitFields that takes the
// visitor. As it is not a ComponentPrototype and Lantern is not registered, the materialising half
// of the check is not run on this pair.
struct Lantern_Prototype {
  sim::FP brightness;
  int32_t colour = 0;
  // "colour" left out of VisitFields: content could never set it.
  void VisitFields(sim::FieldVisitor& v) { v.Field("brightness", brightness); }
};

// Brings out three of FieldGaps' four messages. In the first call the fields are brightness,
// colour and flicker, the visited name is brightness and the listed one flicker, which leaves
// colour. The other calls list colour too, which silences that message and leaves the wrongly
// listed name. The extra parentheses keep the commas of the template arguments from splitting the
// macro's arguments.
TEST(PrototypeFieldsTest, AFieldLeftOutOfItsPrototypeIsFound) {
  EXPECT_EQ((FieldGaps<Lantern, Lantern_Prototype>({"flicker"})), "missing from the prototype: colour; ");
  EXPECT_EQ((FieldGaps<Lantern, Lantern_Prototype>({"flicker", "colour", "glow"})),
            "listed as match-only, yet no field: glow; ");
  EXPECT_EQ((FieldGaps<Lantern, Lantern_Prototype>({"flicker", "colour", "brightness"})),
            "authored, yet listed as match-only: brightness; ");
}

// ---- The match's components and records.

struct Coverage {
  const char* type;
  std::string gaps;
};

template <class C, class P>
Coverage Check(std::initializer_list<std::string_view> matchOnly = {},
               std::initializer_list<std::string_view> settingsOnly = {}) {
  std::string gaps = FieldGaps<C, P>(matchOnly, settingsOnly);
  // Decided at compile time, because FieldsNotMaterialized<C> needs a C that a frame can store and
  // a registered prototype. Pairs whose P is no ComponentPrototype get the name comparison alone.
  if constexpr (std::is_base_of_v<sim::ComponentPrototype, P>) {
    const std::string unset = FieldsNotMaterialized<C>();
    if (!unset.empty()) gaps += "authored, yet not materialised: " + unset;
  }
  return {C::kTypeName, gaps};
}

TEST(PrototypeFieldsTest, EveryFieldOfAComponentIsAuthoredOrMatchOnly) {
  // The first braces name the match-only fields, the second the settings that are no field of the
  // component, which Combo alone needs. An entry without braces claims that the prototype authors
  // all fields. When a component gains a field, either its prototype visits it or the name goes
  // into the first braces, not both.
  const Coverage components[] = {
      Check<Abilities, Abilities_Prototype>(),
      Check<Backboard, Backboard_Prototype>(),
      Check<Ball, Ball_Prototype>({"AngularVelocity", "BouncedAgainstGround", "CurrentState", "InitialKickDirection",
                                   "InitialKickVerticalPosition", "IsCorrectionActive", "KickCharge", "ShotOnGoal",
                                   "Timer", "kickForce", "lastPlayerHeld", "playerHeld", "playerTarget",
                                   "prevPlayerHeld"}),
      Check<BallManager, BallManager_Prototype>(),
      Check<Banana, Banana_Prototype>({"Instigator"}),
      Check<Bot, Bot_Prototype>({"ActionPoints", "Config", "Drained", "Enabled", "KickOffsetAngle", "NameIndex",
                                 "PersonalityValues", "ShouldPassTimer", "TackleReactionTimer", "TargetLocation",
                                 "TimeToKickTimer"}),
      Check<Brick, Brick_Prototype>({"Instigator"}),
      Check<Character, Character_Prototype>({"Acceleration", "Aiming", "AutoTackling", "Ball",
                                             "BallInteractionCooldown", "CurrentState", "DisconnectedTicks", "Gravity",
                                             "HoldDashTimer", "InEnemyGoalArea", "InGoalArea", "IsDodgeBufferActive",
                                             "JumpTimer", "KickDirection", "KickStrength", "KnockbackFriction",
                                             "KnockbackTimer", "LateJoinTimer", "Separation", "Stamina", "TackledTimer",
                                             "Target", "Timer", "VelocityAverage", "tackleTargets"}),
      Check<Combo, Combo_Prototype>(
          {"Active", "Charge", "LostBallTick", "Multiplier", "Prototype", "TempScore", "Timer"},
          {"ChargeDrainRate", "OnFireDuration", "OnFireKickChargeMultiplier", "TimeBeforeDrainingCharge"}),
      Check<Controller, Controller_Prototype>(),
      Check<Deployable, Deployable_Prototype>({"Life", "State", "createdTick"}),
      Check<FieldColor, FieldColor_Prototype>({"Dirty", "MineDeployementTimer", "prevBallPos"}),
      Check<Game, Game_Prototype>({"endMatchPending", "goalClock"}),
      Check<Goal, Goal_Prototype>(),
      Check<Goals, Goals_Prototype>(),
      Check<Health, Health_Prototype>(),
      Check<Hook, Hook_Prototype>({"Instigator", "TargetMovement"}),
      Check<Kick, Kick_Prototype>({"Direction", "Strength"}),
      Check<MatchEvents, MatchEvents_Prototype>(),
      Check<Modifiers, Modifiers_Prototype>(),
      Check<OnFire, OnFire_Prototype>(),
      Check<OnFires, OnFires_Prototype>(),
      Check<PlayerLink, PlayerLink_Prototype>(),
      Check<Score, Score_Prototype>(),
      Check<SpawnPoint, SpawnPoint_Prototype>(),
      Check<TeamLink, TeamLink_Prototype>(),
      Check<TeamManager, TeamManager_Prototype>(),
      Check<Training, Training_Prototype>(),
      Check<Velocity, Velocity_Prototype>(),
      Check<Waypoint, Waypoint_Prototype>(),
      Check<WaypointManager, WaypointManager_Prototype>(),
  };
  std::set<std::string> checked;
  for (const Coverage& c : components) {
    // EXPECT rather than ASSERT, so one run reports the gaps of all components, each with its
    // type's name.
    EXPECT_EQ(c.gaps, "") << c.type;
    checked.emplace(c.type);
  }
  // The list keeps up with the registry: every game component is in it but
  // the bot toolkit's agents and blackboard, which content does not author.
  const std::set<std::string> toolkits = {"AIBlackboard", "BehaviourTreeAgent", "GoalPlannerAgent", "StateMachineAgent",
                                          "UtilityAgent"};
  const sim::ComponentRegistry registry = MakeComponentRegistry();
  // Starts at the first game component, so any types registered under lower ids are not asked for
  // here.
  for (int id = kFirstGameComponent; id < registry.Count(); ++id) {
    const std::string name = registry.Type(static_cast<sim::ComponentTypeId>(id)).name;
    EXPECT_TRUE(checked.contains(name) || toolkits.contains(name)) << name << " is not checked";
  }
  // Ties the constant to the registry: adding or removing a game component means changing
  // kGameComponentCount along with it.
  EXPECT_EQ(registry.Count(), kFirstGameComponent + kGameComponentCount);
}

// No entry has match-only fields, so each of these records must be authored in full. Unlike the
// component test, this one has no registry to compare its list with: a new record must be added
// here by hand to be checked.
TEST(PrototypeFieldsTest, EveryFieldOfARecordIsAuthoredOrMatchOnly) {
  const Coverage records[] = {
      Check<InputData, InputData_Prototype>(),
      Check<Input, Input_Prototype>(),
      Check<TeamData, TeamData_Prototype>(),
      Check<TrainingStep, TrainingStep_Prototype>(),
      Check<TargetMovement, TargetMovement_Prototype>(),
      Check<AbilityData, AbilityData_Prototype>(),
      Check<Ability, Ability_Prototype>(),
      Check<MatchEventData, MatchEventData_Prototype>(),
      Check<MatchEvent, MatchEvent_Prototype>(),
      Check<ModifierSource, ModifierSource_Prototype>(),
      Check<Modifier, Modifier_Prototype>(),
  };
  for (const Coverage& c : records) EXPECT_EQ(c.gaps, "") << c.type;
}

}  // namespace
}  // namespace ts
