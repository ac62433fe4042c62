/*
 * Checks how directions turn into bytes and back, the 26-bit wire form, and the storage of player
 * input in a frame's slots. The encoding tests go from chosen vectors to codes, from codes to
 * vectors, and then round through every valid code. The record tests follow the buttons into the
 * controller's InputData and the four wire bytes. The slot tests share one sim::Frame whose tick
 * must advance before each input, because press edges are worked out from that tick. Expected
 * codes are exact; only the rotated down vector and the re-encoded strength get a tolerance.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "platform/sim/fp_math.h"
#include "simulation/state/component_setup.h"
#include "simulation/state/input.h"

namespace ts {
namespace {

using sim::FP;
using sim::FPVector2;

// Takes whole units, while Raw takes fixed-point units, where 65536 is 1 and 32768 is a half.
FPVector2 V(int64_t x, int64_t y) { return {FP::FromInt(x), FP::FromInt(y)}; }
FPVector2 Raw(int64_t x, int64_t y) { return {FP::FromRaw(x), FP::FromRaw(y)}; }

Input Encoded(FPVector2 v) {
  Input in;
  in.SetMoveDirection(v);
  in.SetKickDirection(v);
  return in;
}

TEST(InputEncoding, DirectionsAndStrengths) {
  struct Case {
    FPVector2 v;
    int kick, move, strength;
  };
  const FPVector2 diagonalLeft = sim::Normalized(V(-1, 1));
  const FPVector2 diagonalRight = sim::Normalized(V(1, 1));
  // The kick code is half the counter-clockwise degrees, plus 1, cut to an integer: 45 degrees
  // gives 22.5 + 1, so 23, and 315 degrees gives 158. The move code is rounded from (degrees +
  // 180) / 360 * 256, with degrees from -180 to 180: 45 gives 160 and -45 gives 96. The strength
  // is cut too, so half deflection gives 127, not 128.
  for (const Case& c : {
           Case{V(0, 1), 1, 128, 255},
           Case{diagonalLeft, 23, 160, 255},
           Case{diagonalRight, 158, 96, 255},
           Case{V(-1, 1), 23, 160, 255},  // longer than 1: the strength stays at 255
           Case{V(0, -1), 90, 0, 255},    // +pi: kick sector 90, move direction 0
           Case{Raw(0, 32768), 1, 128, 127},
           Case{V(0, 2), 1, 128, 255},
           Case{Raw(-1, 0), 45, 192, 0},  // 90 degrees lands a hair short of sector 46
       }) {
    const Input in = Encoded(c.v);
    EXPECT_EQ(in.EncodedKickDirection, c.kick) << c.v.x.raw << "," << c.v.y.raw;
    EXPECT_EQ(in.EncodedMoveDirection, c.move) << c.v.x.raw << "," << c.v.y.raw;
    EXPECT_EQ(in.EncodedMoveStrength, c.strength) << c.v.x.raw << "," << c.v.y.raw;
  }
  // Vectors far longer than 1 neither wrap nor overflow.
  EXPECT_EQ(Encoded(Raw(INT64_MAX / 4, INT64_MAX / 4)).EncodedMoveStrength, 255);
  EXPECT_EQ(Encoded(Raw(65793, 0)).EncodedMoveStrength, 255);  // just above 1.0039, which wrapped to 0

  // A zero vector clears the directions and keeps the strength byte.
  Input in;
  // All three bytes start non-zero, so a cleared byte can be told from one left alone.
  in.EncodedMoveStrength = 77;
  in.EncodedMoveDirection = 5;
  in.EncodedKickDirection = 9;
  in.SetMoveDirection({});
  in.SetKickDirection({});
  EXPECT_EQ(in.EncodedMoveDirection, 0);
  EXPECT_EQ(in.EncodedMoveStrength, 77);
  EXPECT_EQ(in.EncodedKickDirection, 0);
}

TEST(InputEncoding, Decoding) {
  Input in;
  // Move code 0 means down, so it is the zero strength that makes this vector zero; kick code 0
  // has its own early return.
  EXPECT_EQ(in.MoveDirection(), FPVector2{});
  EXPECT_EQ(in.KickDirection(), FPVector2{});

  // Code 128 decodes without error: 128 steps of 1608.4921875 raw are exactly pi (205887), leaving
  // angle 0, and strength 255 scales by exactly 65536.
  in.EncodedMoveDirection = 128;
  in.EncodedMoveStrength = 255;
  EXPECT_EQ(in.MoveDirection(), Raw(0, 65536));

  in.EncodedMoveDirection = 0;
  // Here the angle is -pi, and rotating by it may be off by a raw unit or two, hence the
  // tolerance.
  const FPVector2 down = in.MoveDirection();
  EXPECT_LE(sim::fp::Abs(down.x).raw, 2);
  EXPECT_LE(sim::fp::Abs(down.y + sim::fp::One).raw, 2);

  in.EncodedMoveStrength = 0;
  EXPECT_EQ(in.MoveDirection(), FPVector2{});

  for (int k = 1; k <= 180; ++k) {
    in.EncodedKickDirection = static_cast<uint8_t>(k);
    EXPECT_EQ(in.KickDirection(), sim::Rotate(FPVector2::Up(), FP::FromRaw((k - 1) * 2286))) << k;
  }
}

// Decoding and encoding again gives the same move code; a kick code comes
// back one sector lower from 2 on, since the decoding step (2286 raw) is a
// little short of 2 degrees.
TEST(InputEncoding, EncodeOfDecode) {
  for (int d = 0; d < 256; ++d) {
    Input in;
    in.EncodedMoveDirection = static_cast<uint8_t>(d);
    in.EncodedMoveStrength = 255;
    Input again;
    again.SetMoveDirection(in.MoveDirection());
    EXPECT_EQ(again.EncodedMoveDirection, d);
    // One step may be lost, because a decoded length just under 1 is cut: 65535 * 255 >> 16 is
    // 254.
    EXPECT_GE(again.EncodedMoveStrength, 254) << d;
  }
  for (int k = 1; k <= 180; ++k) {
    Input in;
    in.EncodedKickDirection = static_cast<uint8_t>(k);
    Input again;
    again.SetKickDirection(in.KickDirection());
    // Code 2 decodes to 2286 raw, about 1.9986 degrees; half of that plus 1 is 1.9993, which is
    // cut to 1. Code 1 is angle 0 and has nothing to lose.
    EXPECT_EQ(again.EncodedKickDirection, k == 1 ? 1 : k - 1) << k;
  }
}

TEST(InputRecord, ButtonsAndControllerRecord) {
  Input in;
  in.Dash = {3, 1, 3};  // pressed this tick
  in.Kick = {2, 0, 3};  // held
  in.SetMoveDirection(V(1, 0));
  in.SetKickDirection(V(0, 1));
  EXPECT_TRUE(in.IsDown(InputButtons::Dash));
  EXPECT_TRUE(in.WasPressed(InputButtons::Dash));
  EXPECT_TRUE(in.IsDown(InputButtons::Kick));
  EXPECT_FALSE(in.WasPressed(InputButtons::Kick));
  // Select returns null for anything but Dash and Kick, and both queries answer false for null.
  for (int other : {0, 3, -1, 255}) {
    EXPECT_FALSE(in.IsDown(static_cast<InputButtons>(other)));
    EXPECT_FALSE(in.WasPressed(static_cast<InputButtons>(other)));
  }

  const InputData d = in.ToInputData();
  EXPECT_EQ(d.Dash, in.Dash);
  EXPECT_EQ(d.Kick, in.Kick);
  // Input carries no tackle button, so the fresh record's value must come through unchanged.
  EXPECT_FALSE(d.Tackle.IsDown());
  EXPECT_EQ(d.MoveDirection, in.MoveDirection());
  EXPECT_EQ(d.KickDirection, in.KickDirection());
}

TEST(InputRecord, WireFormTakes26Bits) {
  Input in;
  in.EncodedKickDirection = 0x01;
  in.EncodedMoveDirection = 0x80;
  in.EncodedMoveStrength = 0xFF;
  in.Dash = sim::Button::FromDown(true);
  in.Kick = sim::Button::FromDown(false);
  std::array<uint8_t, Input::kWireBytes> wire{};
  EncodeInputWire(in, wire);
  EXPECT_EQ(wire, (std::array<uint8_t, 4>{0x01, 0x80, 0xFF, 0x01}));

  in.Kick = {7, 2, 9};  // down, whatever its frames
  EncodeInputWire(in, wire);
  EXPECT_EQ(wire[3], 0x03);
  // The bytes were packed by hand but are unpacked through sim::BitReader, so this also holds the
  // two layouts together. Only the down state travels: Kick comes back as FromDown(true), without
  // its frame numbers.
  const Input back = DecodeInputWire(wire);
  EXPECT_EQ(back.EncodedKickDirection, 0x01);
  EXPECT_EQ(back.EncodedMoveDirection, 0x80);
  EXPECT_EQ(back.EncodedMoveStrength, 0xFF);
  EXPECT_EQ(back.Dash, sim::Button::FromDown(true));
  EXPECT_EQ(back.Kick, sim::Button::FromDown(true));

  // The reader runs out at the third byte, and the whole record is dropped, including the 0x05
  // already read.
  const std::array<uint8_t, 2> shortWire{0x05, 0x06};
  const Input none = DecodeInputWire(shortWire);
  EXPECT_EQ(none.EncodedKickDirection, 0);
  EXPECT_FALSE(none.Dash.IsDown());
}

class PlayerInputSlots : public ::testing::Test {
 protected:
  // Sets the slot's input for the next tick, with Dash down or up.
  const Input& Step(int32_t slot, bool dash) {
    // The tick advances first, since SetPlayerInput steps the buttons at the frame's current tick.
    f.Globals().tick += 1;
    Input in;
    in.Dash = sim::Button::FromDown(dash);
    // The tick doubles as the move code, so each call stores a different byte and a stale copy
    // would show.
    in.EncodedMoveDirection = static_cast<uint8_t>(f.Tick());
    SetPlayerInput(f, slot, in);
    return GetPlayerInput(f, slot);
  }

  sim::Frame f{MatchFrameLayout()};
};

TEST_F(PlayerInputSlots, ButtonEdges) {
  struct Tick {
    bool dash, down, pressed;
  };
  // Ticks 1 to 7: held three ticks from the very first, released, pressed again.
  const Tick ticks[] = {{true, true, true},   {true, true, false},  {true, true, false}, {false, false, false},
                        {true, true, true},   {false, false, false}, {false, false, false}};
  // The device repeats its plain down value while the button is held; the stored button has to
  // recognise that only the first one is a press.
  for (const Tick& t : ticks) {
    const Input& slot = Step(3, t.dash);
    EXPECT_EQ(slot.IsDown(InputButtons::Dash), t.down) << "tick " << f.Tick();
    EXPECT_EQ(slot.WasPressed(InputButtons::Dash), t.pressed) << "tick " << f.Tick();
    EXPECT_EQ(slot.EncodedMoveDirection, f.Tick());
    EXPECT_FALSE(slot.IsDown(InputButtons::Kick));
  }
  // The other slots were never touched: zeros, buttons up.
  EXPECT_EQ(GetPlayerInput(f, 2).EncodedMoveDirection, 0);
  EXPECT_FALSE(GetPlayerInput(f, 2).IsDown(InputButtons::Dash));
}

TEST_F(PlayerInputSlots, SlotsOutsideTheRangeNamePlayer) {
  for (int32_t slot : {8, -1, 100}) {
    // EXPECT_THROW checks only the exception's type, so the message is caught and searched by
    // hand.
    try {
      SetPlayerInput(f, slot, Input{});
      ADD_FAILURE() << "slot " << slot << " was accepted";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("player"), std::string::npos) << e.what();
    }
    EXPECT_THROW(GetPlayerInput(f, slot), std::out_of_range);
  }
}

}  // namespace
}  // namespace ts
