// Input: what a player's device sends every tick, and what the frame keeps of
// it in the player's slot. Directions travel as bytes:
//   EncodedKickDirection  0 none, 1 to 180 a 2-degree sector counted
//                         counter-clockwise from up (0, 1);
//   EncodedMoveDirection  256 steps around the circle, 128 is up, 0 is down;
//   EncodedMoveStrength   the stick's deflection, 0 to 255.
// The encoding is integer arithmetic on the platform's fixed-point geometry,
// so every device decodes the same vectors.
//
// A device fills Dash and Kick from a plain down-or-up value
// (sim::Button::FromDown); SetPlayerInput turns that into press and release
// ticks in the frame's slot, so WasPressed holds on exactly one tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/sim/bit_stream.h"
#include "platform/sim/button.h"
#include "platform/sim/frame.h"
#include "platform/sim/fp_vector.h"
#include "simulation/state/field_list.h"
#include "simulation/state/records.h"

namespace ts {

// Selects a button of the input record; any other value selects none.
enum class InputButtons : int32_t { Dash = 1, Kick = 2 };

struct Input {
  static constexpr const char* kTypeName = "Input";
  // One record per player slot.
  static constexpr int kMaxCount = 8;
  // On the input channel: three bytes and one bit per button.
  static constexpr size_t kWireBits = 26;
  static constexpr size_t kWireBytes = (kWireBits + 7) / 8;

  uint8_t EncodedKickDirection = 0;
  uint8_t EncodedMoveDirection = 0;
  uint8_t EncodedMoveStrength = 0;
  uint8_t unused = 0;
  sim::Button Dash;
  sim::Button Kick;

  // A zero vector sets the direction byte to 0 and keeps the strength byte
  // (devices start each tick from a fresh record, whose strength is 0). A
  // vector longer than 1 counts as length 1.
  void SetMoveDirection(sim::FPVector2 v);
  sim::FPVector2 MoveDirection() const;
  // A zero vector stores "no direction".
  void SetKickDirection(sim::FPVector2 v);
  // The unit vector of the sector's start, or zero for "no direction".
  sim::FPVector2 KickDirection() const;

  bool IsDown(InputButtons button) const;
  bool WasPressed(InputButtons button) const;

  // The controller's record: buttons copied, Tackle up, directions decoded.
  InputData ToInputData() const;

  // The 26-bit wire form; Read fails only when the stream runs out.
  void Write(sim::BitWriter& w) const;
  void Read(sim::BitReader& r);

  template <class P, class F>
  static void Fields(F&& f) {
    f("EncodedKickDirection", &Input::EncodedKickDirection, &P::EncodedKickDirection);
    f("EncodedMoveDirection", &Input::EncodedMoveDirection, &P::EncodedMoveDirection);
    f("EncodedMoveStrength", &Input::EncodedMoveStrength, &P::EncodedMoveStrength);
    f("Dash", &Input::Dash, &P::Dash);
    f("Kick", &Input::Kick, &P::Kick);
  }
  template <class F>
  void ForEachField(F&& f) const {
    ForEachListedField(*this, f);
  }
};
static_assert(sim::FrameData<Input>);

// The input wire form as a fixed buffer: the session's per-slot input bytes.
void EncodeInputWire(const Input& input, std::span<uint8_t, Input::kWireBytes> out);
Input DecodeInputWire(std::span<const uint8_t> bytes);

// The button's edge operation at the frame's tick: presses (down) or
// releases it, where pressing a button that is down, or releasing one that
// is up, changes nothing (sim::Button::Step). Human input slots take it in
// SetPlayerInput, bots' nodes for every press and release they make.
inline void SetButton(const sim::Frame& f, sim::Button& button, bool down) { button.Step(f.Tick(), down); }

// Stores a device's record in the slot at the frame's tick: the three bytes
// are copied and each button is stepped with its incoming down-or-up value.
// A slot outside 0 to 7 raises std::out_of_range naming "player".
void SetPlayerInput(sim::Frame& f, int32_t slot, const Input& input);
const Input& GetPlayerInput(const sim::Frame& f, int32_t slot);

}  // namespace ts
