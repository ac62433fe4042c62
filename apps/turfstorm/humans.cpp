#include "apps/turfstorm/humans.h"

#include <array>

#include "platform/sim/frame_random.h"
#include "platform/sim/fp_vector.h"
#include "simulation/runtime_player.h"

namespace runner {
namespace {

constexpr int32_t kBlockTicks = 30;  // one move of the generated script

ts::Input Nothing() {
  ts::Input in;
  in.Dash = sim::Button::FromDown(false);
  in.Kick = sim::Button::FromDown(false);
  return in;
}

}  // namespace

ts::Input GeneratedInput(int32_t seed, int32_t slot, int32_t team, int32_t tick) {
  const int32_t block = tick / kBlockTicks;
  const int32_t phase = tick % kBlockTicks;
  sim::FrameRandom random = sim::FrameRandom::FromSeed(
      static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 8 | static_cast<uint64_t>(slot),
      static_cast<uint64_t>(block));
  const sim::FPVector2 attack{team == 0 ? sim::fp::One : -sim::fp::One, sim::fp::Zero};
  const auto towards = [&](sim::FPVector2 along, sim::FP spread) {
    return sim::Rotate(along, random.NextInclusive(-spread, spread));
  };

  ts::Input in = Nothing();
  const int32_t move = random.Next(0, 100);
  if (move < 30) {  // run
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(78643)));  // 1.2 rad either way
  } else if (move < 50) {  // sprint
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(78643)));
    in.Dash = sim::Button::FromDown(true);
  } else if (move < 62) {  // a tap of Dash: a tackle
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(98304)));  // 1.5 rad
    in.Dash = sim::Button::FromDown(phase < 5);
  } else if (move < 82) {  // aim at the goal, then let the kick go
    in.SetMoveDirection(towards(attack, sim::FP::FromRaw(39321)));  // 0.6 rad
    if (phase < 20) {
      in.SetKickDirection(towards(attack, sim::FP::FromRaw(19660)));  // 0.3 rad
      in.Kick = sim::Button::FromDown(true);
    }
  } else if (move < 94) {  // back to defend
    in.SetMoveDirection(towards(-attack, sim::FP::FromRaw(65536)));
  }
  return in;
}

Humans::Humans(int32_t seed, int32_t count, std::optional<InputScript> script, bool privateMatch)
    : seed_(seed), privateMatch_(privateMatch), script_(std::move(script)) {
  for (int32_t slot = 0; slot < count && slot < 8; ++slot) slots_ |= static_cast<uint8_t>(1u << slot);
  if (script_) slots_ |= script_->Slots();
}

int32_t Humans::Host() const {
  for (int32_t slot = 0; slot < 8; ++slot)
    if (IsHuman(slot)) return slot;
  return -1;
}

std::string Humans::Name(int32_t slot) { return "Player " + std::to_string(slot + 1); }

ts::Input Humans::InputAt(int32_t slot, int32_t tick) const {
  if (!IsHuman(slot) || tick < kJoinTick) return Nothing();
  if (script_ && (script_->Slots() >> slot & 1) != 0) return script_->InputAt(slot, tick);
  return GeneratedInput(seed_, slot, Team(slot), tick);
}

std::vector<uint8_t> Humans::WireAt(int32_t slot, int32_t tick) const {
  std::array<uint8_t, ts::Input::kWireBytes> wire{};
  ts::EncodeInputWire(InputAt(slot, tick), wire);
  return {wire.begin(), wire.end()};
}

std::vector<uint8_t> Humans::RecordAt(int32_t slot, int32_t tick) const {
  if (!IsHuman(slot) || tick != kJoinTick) return {};
  ts::RuntimePlayer player;
  player.username = Name(slot);
  player.preferredTeam = Team(slot);
  ts::WireResult<std::vector<uint8_t>> bytes = ts::RuntimePlayer::ToByteArray(player, 256);
  return bytes.ok() ? std::move(bytes.value) : std::vector<uint8_t>{};
}

std::optional<LobbyCommand> Humans::CommandAt(int32_t slot, int32_t tick) const {
  if (!privateMatch_ || !IsHuman(slot)) return std::nullopt;
  if (tick == kJoinTick + 1) return ts::CommandRequestATeam{slot, Team(slot)};
  if (tick == kJoinTick + 2 && slot == Host()) return ts::CommandRestartMatch{};
  return std::nullopt;
}

}  // namespace runner
