// Fuzzes the 26-bit wire form of the input record, DecodeInputWire, and the
// direction decoding every device runs on whatever bytes arrived.
//
// Properties:
//  - fewer than the record's 4 bytes decode as the zero input, never as a
//    half-filled one;
//  - otherwise the record is the first 26 bits: three bytes, then Dash and
//    Kick as plain down-or-up values; later bits are ignored;
//  - re-encoding gives those 26 bits with zero padding, which decode equal;
//  - the decoded controller record has Tackle up, a kick direction that is
//    zero exactly for "none" and otherwise of unit length, and a move
//    direction no longer than 1.
#include <array>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "platform/sim/fp_vector.h"
#include "simulation/state/input.h"

namespace {

bool SameRecord(const ts::Input& a, const ts::Input& b) {
  return a.EncodedKickDirection == b.EncodedKickDirection && a.EncodedMoveDirection == b.EncodedMoveDirection &&
         a.EncodedMoveStrength == b.EncodedMoveStrength && a.unused == b.unused && a.Dash == b.Dash && a.Kick == b.Kick;
}

// What the wire carries: the zero input's untouched buttons and a decoded
// "up" are the same there, and the frame's slot only asks IsDown.
bool SameOnTheWire(const ts::Input& a, const ts::Input& b) {
  return a.EncodedKickDirection == b.EncodedKickDirection && a.EncodedMoveDirection == b.EncodedMoveDirection &&
         a.EncodedMoveStrength == b.EncodedMoveStrength && a.Dash.IsDown() == b.Dash.IsDown() &&
         a.Kick.IsDown() == b.Kick.IsDown();
}

// The rotation tables keep a unit vector's length within a few raw units.
constexpr int64_t kLengthSlackRaw = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const ts::Input in = ts::DecodeInputWire(bytes);

  if (size < ts::Input::kWireBytes) {
    fuzz::Check(SameRecord(in, ts::Input{}), "a short record decodes as the zero input");
  } else {
    fuzz::Check(in.EncodedKickDirection == data[0] && in.EncodedMoveDirection == data[1] &&
                    in.EncodedMoveStrength == data[2],
                "the three bytes come first");
    fuzz::Check(in.Dash == sim::Button::FromDown((data[3] & 1) != 0) &&
                    in.Kick == sim::Button::FromDown((data[3] & 2) != 0),
                "Dash and Kick follow as down-or-up bits");
  }

  std::array<uint8_t, ts::Input::kWireBytes> wire{};
  ts::EncodeInputWire(in, wire);
  if (size >= ts::Input::kWireBytes) {
    fuzz::Check(wire[0] == data[0] && wire[1] == data[1] && wire[2] == data[2] && wire[3] == (data[3] & 3),
                "re-encoding gives the 26 bits with zero padding");
  }
  fuzz::Check(SameOnTheWire(ts::DecodeInputWire(wire), in), "a re-encoded record decodes equal");

  const ts::InputData controller = in.ToInputData();
  fuzz::Check(controller.Dash == in.Dash && controller.Kick == in.Kick && controller.Tackle == sim::Button{},
              "the controller gets the two buttons and Tackle up");
  const int64_t kick = sim::Length(controller.KickDirection).raw;
  if (in.EncodedKickDirection == 0)
    fuzz::Check(kick == 0, "no kick direction decodes as zero");
  else
    fuzz::Check(kick >= sim::FP::kOneRaw - kLengthSlackRaw && kick <= sim::FP::kOneRaw + kLengthSlackRaw,
                "a kick direction is a unit vector");
  fuzz::Check(sim::Length(controller.MoveDirection).raw <= sim::FP::kOneRaw + kLengthSlackRaw,
              "a move direction is no longer than 1");
  return 0;
}

// ---------------------------------------------------------------- seeds

namespace {

std::vector<uint8_t> Wire(uint8_t kick, uint8_t move, uint8_t strength, bool dash, bool kickDown) {
  ts::Input in;
  in.EncodedKickDirection = kick;
  in.EncodedMoveDirection = move;
  in.EncodedMoveStrength = strength;
  in.Dash = sim::Button::FromDown(dash);
  in.Kick = sim::Button::FromDown(kickDown);
  std::array<uint8_t, ts::Input::kWireBytes> wire{};
  ts::EncodeInputWire(in, wire);
  return {wire.begin(), wire.end()};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::MakeSeeds() {
  return {
      {"seed-idle", Wire(0, 0, 0, false, false)},
      {"seed-up-full-dash", Wire(1, 128, 255, true, false)},
      {"seed-diagonal-kick", Wire(23, 160, 127, false, true)},
      {"seed-last-sector-both", Wire(180, 96, 200, true, true)},
      {"hostile-sector-past-180", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"hostile-short", {23, 160}},
      {"hostile-extra-bytes", {5, 6, 7, 0xFC, 0xAA, 0xBB}},
  };
}
