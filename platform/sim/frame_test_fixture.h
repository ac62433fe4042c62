// A small game for the frame tests: a few component types registered after
// the platform's, and a frame layout sized for them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sim/frame.h"
#include "platform/sim/frame_dump.h"
#include "platform/sim/fp_vector.h"
#include "platform/sim/transform.h"

namespace sim::test {

struct Health {
  int32_t hp;
  int32_t armor;
};
struct Mover {
  FPVector2 velocity;
};
// Owns a heap list: the "system" of the tests allocates it on add and frees
// it on removal; the type's removal callback clears the handle.
struct Squad {
  FrameListRef<EntityRef> members;
  int32_t size;
};
// A singleton.
struct Match {
  int32_t round;
  int32_t score;
};

struct GameGlobals {
  EntityRef gameEntity;
  int32_t counter;
  int32_t unused;
};
struct PlayerInputRecord {
  uint8_t buttons;
  uint8_t stick[3];
};

inline void AppendDump(std::string& out, const Health& h) {
  AppendField(out, "hp", h.hp);
  AppendField(out, "armor", h.armor);
}

// Which squads the test's removal callback saw still holding a handle.
inline std::vector<uint32_t>& SquadCallbackLog() {
  static std::vector<uint32_t> log;
  return log;
}

inline ComponentRegistry MakeRegistry() {
  ComponentRegistry r;
  r.Register<Health>("Health");
  r.Register<Mover>("Mover");
  r.Register<Squad>("Squad", {.onRemoved = [](Frame&, EntityRef, void* c) {
                                auto* squad = static_cast<Squad*>(c);
                                SquadCallbackLog().push_back(squad->members.handle);
                                squad->members = {};
                              }});
  r.Register<Match>("Match", {.singleton = true});
  return r;
}

inline FrameConfig MakeConfig(int32_t entities = 16) {
  FrameConfig c;
  c.entityCapacity = entities;
  c.heapBytes = 2048;
  c.inputBytes = sizeof(PlayerInputRecord);
  c.gameGlobalsBytes = sizeof(GameGlobals);
  c.Capacity<Transform2D>(entities).Capacity<Health>(8).Capacity<Mover>(8).Capacity<Squad>(4);
  return c;
}

inline std::shared_ptr<const FrameLayout> MakeLayout(int32_t entities = 16) {
  return FrameLayout::Create(MakeRegistry(), MakeConfig(entities));
}

}  // namespace sim::test
