#include "simulation/state/input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "platform/sim/fp_math.h"

namespace ts {
namespace {

constexpr int64_t kPiRaw = 205887;
constexpr int64_t kTwoPiRaw = 411774;
// One 256th of a turn, 1608.4921875, in raw units.
constexpr int64_t kMoveStepRaw = 105414144;
// 360 degrees in raw units.
constexpr int64_t kFullTurnDegreesRaw = 23592960;
// The decoded kick sector's step: 2286 raw radians, a little under 2 degrees.
constexpr int64_t kKickStepRaw = 2286;

sim::FPVector2 RotatedUp(int64_t angleRaw) { return sim::Rotate(sim::FPVector2::Up(), sim::FP::FromRaw(angleRaw)); }

bool IsZero(sim::FPVector2 v) { return v.x.raw == 0 && v.y.raw == 0; }

const sim::Button* Select(const Input& in, InputButtons button) {
  switch (button) {
    case InputButtons::Dash: return &in.Dash;
    case InputButtons::Kick: return &in.Kick;
  }
  return nullptr;
}

void CheckSlot(int32_t slot) {
  if (slot < 0 || slot >= Input::kMaxCount)
    throw std::out_of_range("player: slot " + std::to_string(slot) + " outside 0.." +
                            std::to_string(Input::kMaxCount - 1));
}

}  // namespace

void Input::SetMoveDirection(sim::FPVector2 v) {
  if (IsZero(v)) {
    EncodedMoveDirection = 0;
    return;
  }
  const int64_t a = sim::SignedAngleFromUp(v).raw;  // -pi .. pi
  const int64_t q = ((a + kPiRaw) * 65536) / kTwoPiRaw;  // 0 .. 65536
  // Both ends of the range point down and wrap to 0.
  EncodedMoveDirection = static_cast<uint8_t>(((q * 256 + 32768) >> 16) & 0xFF);
  const sim::FP length = sim::fp::Min(sim::Length(v), sim::fp::One);
  EncodedMoveStrength = static_cast<uint8_t>((length.raw * 255) >> 16);
}

sim::FPVector2 Input::MoveDirection() const {
  const int64_t angle = ((EncodedMoveDirection * kMoveStepRaw) >> 16) - kPiRaw;
  const sim::FP scale = sim::FP::FromRaw((static_cast<int64_t>(EncodedMoveStrength) << 32) / 16711680);
  const sim::FPVector2 up = RotatedUp(angle);
  return {up.x * scale, up.y * scale};
}

void Input::SetKickDirection(sim::FPVector2 v) {
  if (IsZero(v)) {
    EncodedKickDirection = 0;
    return;
  }
  const sim::FP a = sim::SignedAngleFromUp(v);
  const int64_t degrees = ((a * sim::fp::Rad2Deg).raw + kFullTurnDegreesRaw) % kFullTurnDegreesRaw;
  EncodedKickDirection = static_cast<uint8_t>((degrees / 2 + 65536) >> 16);
}

sim::FPVector2 Input::KickDirection() const {
  if (EncodedKickDirection == 0) return {};
  return RotatedUp((EncodedKickDirection - 1) * kKickStepRaw);
}

bool Input::IsDown(InputButtons button) const {
  const sim::Button* b = Select(*this, button);
  return b != nullptr && b->IsDown();
}

bool Input::WasPressed(InputButtons button) const {
  const sim::Button* b = Select(*this, button);
  return b != nullptr && b->WasPressed();
}

InputData Input::ToInputData() const {
  InputData d;
  d.Dash = Dash;
  d.Kick = Kick;
  d.KickDirection = KickDirection();
  d.MoveDirection = MoveDirection();
  return d;
}

void Input::Write(sim::BitWriter& w) const {
  w.WriteU8(EncodedKickDirection);
  w.WriteU8(EncodedMoveDirection);
  w.WriteU8(EncodedMoveStrength);
  w.WriteBool(Dash.IsDown());
  w.WriteBool(Kick.IsDown());
}

void Input::Read(sim::BitReader& r) {
  EncodedKickDirection = r.ReadU8();
  EncodedMoveDirection = r.ReadU8();
  EncodedMoveStrength = r.ReadU8();
  unused = 0;
  Dash = sim::Button::FromDown(r.ReadBool());
  Kick = sim::Button::FromDown(r.ReadBool());
}

// Write's bits laid out by hand (low bit first: the three bytes, then Dash
// and Kick), so that a device's poll every tick allocates nothing.
void EncodeInputWire(const Input& input, std::span<uint8_t, Input::kWireBytes> out) {
  out[0] = input.EncodedKickDirection;
  out[1] = input.EncodedMoveDirection;
  out[2] = input.EncodedMoveStrength;
  out[3] = static_cast<uint8_t>((input.Dash.IsDown() ? 1 : 0) | (input.Kick.IsDown() ? 2 : 0));
}

namespace {

Input ReadInputWire(std::span<const uint8_t> bytes) {
  sim::BitReader r(bytes);
  Input in;
  in.Read(r);
  // A short record (an absent player's zero bytes are never short) reads as
  // the zero input rather than as a half-filled one.
  if (!r.ok()) return Input{};
  return in;
}

}  // namespace

Input DecodeInputWire(std::span<const uint8_t> bytes) {
  // Every slot without a player sends zero bytes every tick: what they read
  // as is worked out once.
  if (bytes.size() == Input::kWireBytes && std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) {
    static const Input zero = ReadInputWire(std::array<uint8_t, Input::kWireBytes>{});
    return zero;
  }
  return ReadInputWire(bytes);
}

void SetPlayerInput(sim::Frame& f, int32_t slot, const Input& input) {
  CheckSlot(slot);
  Input& stored = f.PlayerInput<Input>(slot);
  stored.EncodedKickDirection = input.EncodedKickDirection;
  stored.EncodedMoveDirection = input.EncodedMoveDirection;
  stored.EncodedMoveStrength = input.EncodedMoveStrength;
  SetButton(f, stored.Dash, input.Dash.IsDown());
  SetButton(f, stored.Kick, input.Kick.IsDown());
}

const Input& GetPlayerInput(const sim::Frame& f, int32_t slot) {
  CheckSlot(slot);
  return f.PlayerInput<Input>(slot);
}

}  // namespace ts
