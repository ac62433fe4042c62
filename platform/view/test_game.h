// A small game for this folder's tests and benchmark: each of two player
// slots moves a body (Transform2D, Transform2DVertical) from its input; the
// input can also make a body bounce (a non-synced event), score (a synced
// one), warp 6 units, and spawn or clear extra bodies. Header only: not part
// of the library.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/sim/events.h"
#include "platform/sim/frame.h"
#include "platform/sim/session/predictive_session.h"
#include "platform/sim/system.h"
#include "platform/sim/transform.h"

namespace view::test {

struct Mover {
  int32_t slot;  // -1 for an extra body
};

// The record a device polls; the frame keeps it as it is.
struct Input {
  int8_t moveX = 0;  // sixteenths of a unit per tick
  int8_t moveY = 0;
  int8_t turn = 0;     // degrees per tick
  uint8_t height = 0;  // sixteenths of a unit above the ground
  uint8_t bounce = 0;
  uint8_t score = 0;
  uint8_t warp = 0;   // +6 units along x
  uint8_t spawn = 0;  // 1: an extra body; 2: the extras go
};

inline std::span<const uint8_t> Bytes(const Input& in) { return {reinterpret_cast<const uint8_t*>(&in), sizeof(in)}; }
inline void Write(std::span<uint8_t> record, const Input& in) { std::memcpy(record.data(), &in, sizeof(in)); }

struct EventBounce : sim::Event<EventBounce, 1, sim::kUnsyncedEvent> {
  sim::EntityRef body;
  int32_t Hash() const { return body.index * 977 + body.version; }
};
struct EventScore : sim::Event<EventScore, 2, sim::kSyncedEvent> {
  int32_t slot;
};

inline sim::PlayerPacket Packet(int32_t tick, int32_t slot, const Input& in) {
  sim::PlayerPacket p;
  p.tick = tick;
  p.slot = slot;
  p.connected = true;
  std::memcpy(p.input.data(), &in, sizeof(in));
  return p;
}

// Degrees to radians in fixed point.
inline sim::FP Radians(int32_t degrees) { return sim::FP::FromRatio(int64_t{degrees} * 314159, 180 * 100000); }

class BodySystem : public sim::System {
 public:
  BodySystem() : System("BodySystem") {}
  void Init(sim::Frame& f) override {
    for (int32_t slot = 0; slot < 2; ++slot) {
      const sim::EntityRef e = f.Create();
      f.Add<Mover>(e)->slot = slot;
      f.Add<sim::Transform2D>(e)->position = {sim::FP::FromInt(slot * 2), {}};
      f.Add<sim::Transform2DVertical>(e)->height = sim::FP::FromInt(1);
    }
  }
  void Update(sim::Frame& f) override {
    bool spawn = false, clear = false;
    for (auto [e, mover, t] : f.Filter<Mover, sim::Transform2D>()) {
      if (mover->slot < 0) continue;
      const Input& in = f.PlayerInput<Input>(mover->slot);
      t->position.x += sim::FP::FromRatio(in.moveX, 16) + (in.warp != 0 ? sim::FP::FromInt(6) : sim::FP{});
      t->position.y += sim::FP::FromRatio(in.moveY, 16);
      t->rotation += Radians(in.turn);
      if (auto* v = f.TryGet<sim::Transform2DVertical>(e)) v->position = sim::FP::FromRatio(in.height, 16);
      if (in.bounce != 0)
        if (auto* ev = sim::RaiseEvent<EventBounce>(f)) ev->body = e;
      if (in.score != 0)
        if (auto* ev = sim::RaiseEvent<EventScore>(f)) ev->slot = mover->slot;
      spawn |= in.spawn == 1;
      clear |= in.spawn == 2;
    }
    if (clear)
      for (auto [e, mover] : f.Filter<Mover>())
        if (mover->slot < 0) f.Destroy(e);
    if (spawn) {
      const sim::EntityRef e = f.Create();
      f.Add<Mover>(e)->slot = -1;
      f.Add<sim::Transform2D>(e)->position = {sim::FP::FromInt(-3), sim::FP::FromInt(1)};
    }
  }
};

inline std::shared_ptr<const sim::FrameLayout> Layout() {
  static const sim::ComponentRegistry registry = [] {
    sim::ComponentRegistry r;
    r.Register<Mover>("Mover");
    return r;
  }();
  sim::FrameConfig c;
  c.entityCapacity = 80;
  c.heapBytes = 256;
  c.inputBytes = sizeof(Input);
  c.playerRecordBytes = 16;
  c.Capacity<Mover>(80).Capacity<sim::Transform2D>(80).Capacity<sim::Transform2DVertical>(80);
  return sim::FrameLayout::Create(registry, c);
}

inline sim::SessionSetup Setup(int32_t playerCount = 2) {
  sim::SessionSetup s;
  s.layout = Layout();
  s.systems.push_back(std::make_unique<BodySystem>());
  s.playerCount = playerCount;
  s.inputBytes = sizeof(Input);
  s.setPlayerInput = [](sim::Frame& f, int32_t slot, std::span<const uint8_t> bytes) {
    std::memcpy(&f.PlayerInput<Input>(slot), bytes.data(), sizeof(Input));
  };
  return s;
}

}  // namespace view::test
