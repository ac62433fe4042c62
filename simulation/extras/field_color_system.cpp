/*
 * Keeps a grid of cells in two team colours, one bit per cell, and gives characters effects by the
 * colour they stand on. The grid lives in the FieldColor component; the ball's trail, goals,
 * respawns and the splat and cell calls all paint it through ColorCel_Internal, which raises Dirty
 * on a real change. Update turns Dirty into one refresh event, so paint laid between two updates
 * is reported by the next. World positions become cell indices in WorldToField, where -1 means
 * outside the grid.
 */
#include "simulation/extras/field_color_system.h"

#include "platform/sim/entity_prototype.h"
#include "platform/sim/transform.h"
#include "simulation/events/events.h"
#include "simulation/extras/deployable_system.h"
#include "simulation/extras/modifier_system.h"
#include "simulation/state/component_setup.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// Colour effects are granted again every tick and outlast the colour by this.
constexpr FP kColorEffectDuration = FP::FromRaw(13107);  // 0.2 s
// The speeds are amounts to add, while the stamina value is a factor; they are granted as Additive
// and Multiplicative to match.
constexpr FP kOwnColorSpeed = FP::FromInt(2);
constexpr FP kOtherColorSpeed = FP::FromRaw(-98304);   // -1.5
constexpr FP kOtherColorStamina = FP::FromRaw(32768);  // x 0.5
// The splash radii are in world units. A cell is 2 units wide, so 16 reaches about 8 cells.
constexpr int32_t kGoalSplashRadius = 16;
constexpr int32_t kRespawnSplashRadius = 10;

const int32_t* TeamOf(const sim::Frame& f, sim::EntityRef e) {
  const TeamLink* link = f.TryGet<TeamLink>(e);
  return link != nullptr ? &link->team : nullptr;
}

template <class Paint>
void ForEachField(sim::Frame& f, Paint&& paint) {
  for (auto [e, field, transform] : f.Filter<FieldColor, sim::Transform2D>()) {
    (void)e;
    (void)transform;
    paint(*field);
  }
}

// The disc of offsets -r..r-1 on both axes within radius r, one whole world
// unit apart; several offsets fall in one cell. `exclude` is spared.
void Splat(FieldColor& field, FPVector2 center, int32_t radius, int32_t exclude, bool useExclude, int32_t team) {
  for (int32_t i = -radius; i < radius; ++i) {
    for (int32_t k = -radius; k < radius; ++k) {
      // The edge itself is painted: with radius 16, offset (-16, 0) gives 256 and stays, while
      // (-16, -1) gives 257 and is skipped.
      if (k * k + i * i > radius * radius) continue;
      const int32_t index = FieldColorSystem::WorldToField(center + FPVector2{FP::FromInt(k), FP::FromInt(i)});
      if (useExclude && index == exclude) continue;
      FieldColorSystem::ColorCel_Internal(field, index, team);
    }
  }
}

}  // namespace

// Halving maps two world units to one cell, and rows follow each other in the index. Position (5,
// 3) gives column 2 and row 1, so index 2 + grid_w.
int32_t FieldColorSystem::WorldToField(FPVector2 position) {
  const int64_t column = (position.x * sim::fp::Half).AsInt();
  const int64_t row = (position.y * sim::fp::Half).AsInt();
  if (column < 0 || row < 0 || column >= grid_w || row >= grid_h) return -1;
  return static_cast<int32_t>(column + row * grid_w);
}

// Team 1 sets the cell's bit and any other value clears it. Index 70 is bit 6 of word 1. Indices
// outside the grid are ignored, so callers may pass the -1 of WorldToField straight on.
void FieldColorSystem::ColorCel_Internal(FieldColor& field, int32_t index, int32_t team) {
  if (index < 0 || index >= kCells) return;
  uint64_t& word = field.Map[index / 64];
  const uint64_t bit = uint64_t{1} << (index % 64);
  const uint64_t painted = team == 1 ? (word | bit) : (word & ~bit);
  // Repainting a cell in its own colour must not raise Dirty, or a refresh would go out without a
  // change.
  if (painted == word) return;
  word = painted;
  field.Dirty = true;
}

// Outside the grid the answer is 0, the same as for a cell of team 0, so a caller that cares must
// test the index first.
int32_t FieldColorSystem::CellTeam(const FieldColor& field, int32_t index) {
  if (index < 0 || index >= kCells) return 0;
  return (field.Map[index / 64] >> (index % 64) & 1u) != 0 ? 1 : 0;
}

void FieldColorSystem::Update(sim::Frame& f) {
  for (auto [e, field, transform] : f.Filter<FieldColor, sim::Transform2D>()) {
    (void)transform;
    // The trail is painted before the effects are granted, so characters are judged by this tick's
    // colours.
    PaintBallTrail(f, *field);
    GrantColorEffects(f, *field);
    if (field->Dirty) {
      events::OnFieldRefresh(f, e);
      field->Dirty = false;
    }
    field->MineDeployementTimer += f.DeltaTime();
    if (field->MineDeployementTimer > deployMineTimeMin) DropMine(f, *field);
  }
}

void FieldColorSystem::PaintBallTrail(sim::Frame& f, FieldColor& field) {
  for (auto [e, ball, transform, vertical] : f.Filter<Ball, sim::Transform2D, sim::Transform2DVertical>()) {
    (void)e;
    const FPVector2 position = transform->position;
    // A ball in the air or in hand paints nothing, but its position is still noted; otherwise the
    // next trail would start where it last rolled.
    if (vertical->position > sim::fp::Zero || ball->CurrentState == EBallState::Held) {
      field.prevBallPos = position;
      continue;
    }
    sim::EntityRef painter = f.Exists(ball->playerHeld) ? ball->playerHeld : ball->lastPlayerHeld;
    if (const int32_t* team = f.Exists(painter) ? TeamOf(f, painter) : nullptr) {
      // The current position is the next tick's first point.
      const FPVector2 step = position - field.prevBallPos;
      // Paints the start and the points at one and two thirds: a step of 6 units paints at 0, 2
      // and 4.
      for (int64_t i = 0; i < 3; ++i) {
        const FPVector2 point = field.prevBallPos + FPVector2{step.x * i / 3, step.y * i / 3};
        ColorCel_Internal(field, WorldToField(point), *team);
      }
    }
    field.prevBallPos = position;
  }
}

void FieldColorSystem::GrantColorEffects(sim::Frame& f, const FieldColor& field) {
  for (auto [e, transform, vertical, character, link] :
       f.Filter<sim::Transform2D, sim::Transform2DVertical, Character, TeamLink>()) {
    (void)character;
    if (vertical->position > sim::fp::Zero) continue;
    const int32_t index = WorldToField(transform->position);
    // Without this test CellTeam would count ground outside the grid as team 0's colour.
    if (index < 0) continue;
    if (link->team == CellTeam(field, index)) {
      ModifierSystem::AddSource(f, e, EModifier::MovementSpeed, EModifierSource::PositiveColor, kOwnColorSpeed,
                                kColorEffectDuration, EModifierStackBehaviour::Additive);
    } else {
      ModifierSystem::AddSource(f, e, EModifier::MovementSpeed, EModifierSource::NegativeColor, kOtherColorSpeed,
                                kColorEffectDuration, EModifierStackBehaviour::Additive);
      ModifierSystem::AddSource(f, e, EModifier::StaminaRegen, EModifierSource::NegativeColor, kOtherColorStamina,
                                kColorEffectDuration, EModifierStackBehaviour::Multiplicative);
    }
  }
}

void FieldColorSystem::DropMine(sim::Frame& f, FieldColor& field) {
  MakeRoomForDeployable(f, assets_, kMaxFieldMines);
  const sim::EntityRef mine = sim::CreateEntity(f, assets_, sim::EntityPrototypeRef{field.MinePrototype.id});
  // The draw is made whether or not the prototype gave a mine, so that every
  // device's generator advances alike.
  const int32_t b = f.Random().NextInclusive(-1, 1);
  if (f.Exists(mine)) {
    // One draw sets both axes, so a mine lands on one of three spots: (20, 8), (40, 18) or (60,
    // 28). The position is set before the signal is raised, so the mine is already in place when
    // it turns Active.
    const FPVector2 at{FP::FromInt(40 + 20 * b), FP::FromInt(18 + 10 * b)};
    if (sim::Transform2D* t = f.TryGet<sim::Transform2D>(mine)) t->position = at;
    else f.Add<sim::Transform2D>(mine, sim::Transform2D{at, sim::fp::Zero});
    signals::ChangeDeployableState(f, mine, EDeployableState::Active);
  }
  // The timer restarts even if no mine was made, so the next try waits a full interval.
  field.MineDeployementTimer = sim::fp::Zero;
}

void FieldColorSystem::OnGameStateChanged(sim::Frame& f, EGameState, EGameState newState) {
  if (newState != EGameState::MatchStarting) return;
  ForEachField(f, [](FieldColor& field) {
    for (int32_t row = 0; row < grid_h; ++row)
      for (int32_t column = 0; column < grid_w; ++column)
        ColorCel_Internal(field, column + row * grid_w, column < grid_w / 2 ? 0 : 1);
    // Set by hand, since a grid that already has this half-and-half pattern would not raise it.
    field.Dirty = true;
  });
}

void FieldColorSystem::SplatField(sim::Frame& f, FPVector2 center, int32_t radius, int32_t team) {
  ForEachField(f, [&](FieldColor& field) { Splat(field, center, radius, -1, false, team); });
}

void FieldColorSystem::SplatFieldExclude(sim::Frame& f, FPVector2 center, int32_t radius, int32_t idxToExclude,
                                         int32_t team) {
  ForEachField(f, [&](FieldColor& field) { Splat(field, center, radius, idxToExclude, true, team); });
}

void FieldColorSystem::SplatFieldCross(sim::Frame& f, FPVector2 center, int32_t team) {
  // Three whole rows from the row above the centre upwards and three whole
  // columns from the column left of it rightwards. The starts may be -1 (out
  // of the grid) and a run past a row's end goes on in the next row: the
  // index arithmetic is kept as it is, and the painting skips what is outside.
  const int32_t a = WorldToField({sim::fp::Zero, center.y + sim::fp::One});
  const int32_t b = WorldToField({center.x - sim::fp::One, sim::fp::Zero});
  // For centre (10, 10), a is the first cell of row 5 and b is column 4 of row 0, so rows 5 to 7
  // and columns 4 to 6 are painted.
  ForEachField(f, [&](FieldColor& field) {
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j < grid_w; ++j) ColorCel_Internal(field, a + i * grid_w + j, team);
    for (int32_t j = 0; j < grid_h; ++j)
      for (int32_t k = 0; k < 3; ++k) ColorCel_Internal(field, b + j * grid_w + k, team);
  });
}

void FieldColorSystem::ColorCel(sim::Frame& f, FPVector2 worldPos, int32_t team) {
  const int32_t index = WorldToField(worldPos);
  ForEachField(f, [&](FieldColor& field) { ColorCel_Internal(field, index, team); });
}

void FieldColorSystem::ColorCelIdx(sim::Frame& f, int32_t idx, int32_t team) {
  ForEachField(f, [&](FieldColor& field) { ColorCel_Internal(field, idx, team); });
}

void FieldColorSystem::OnGoal(sim::Frame& f, sim::EntityRef goalEntity, sim::EntityRef, sim::EntityRef) {
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(goalEntity);
  const Goal* goal = f.TryGet<Goal>(goalEntity);
  if (at == nullptr || goal == nullptr) return;
  // The splash takes the colour opposite to the goal's scoringTeam: 0 there paints 1, and 1 paints
  // 0.
  SplatField(f, at->position, kGoalSplashRadius, 1 - goal->scoringTeam);
}

void FieldColorSystem::OnEntityRespawned(sim::Frame& f, sim::EntityRef entity) {
  const Ball* ball = f.TryGet<Ball>(entity);
  const sim::Transform2D* at = f.TryGet<sim::Transform2D>(entity);
  // Entities other than balls, and balls whose last holder does not exist, leave the field as it
  // is.
  if (ball == nullptr || at == nullptr || !f.Exists(ball->lastPlayerHeld)) return;
  const int32_t* team = TeamOf(f, ball->lastPlayerHeld);
  // The splash below takes the other team's colour: a last holder of team 1 gives 0, any other
  // gives 1.
  if (team == nullptr) return;
  signals::SplatField(f, at->position, kRespawnSplashRadius, *team != 1 ? 1 : 0);
}

}  // namespace ts
