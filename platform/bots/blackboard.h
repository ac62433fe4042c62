// The blackboard: an entity's typed values by key, kept in the frame heap so
// that they roll back with the frame. Nodes reach it through their context;
// other code builds a view with BlackboardOf.
//
// Reads are total: a missing key, or one holding another type, reads as the
// type's zero. A write stores the value with its type, adding the key when it
// is new (so an entry's type is that of its last write).
#pragma once

#include <vector>

#include "platform/bots/agent.h"
#include "platform/bots/value.h"
#include "platform/sim/asset.h"
#include "platform/sim/frame.h"

namespace bots {

class Blackboard {
 public:
  Blackboard() = default;  // no blackboard: reads give zero, writes do nothing
  Blackboard(sim::Frame& frame, AIBlackboard& component) : frame_(&frame), component_(&component) {}

  template <class T>
  T Get(AIKey key) const {
    const BlackboardEntry* e = Find(key);
    if (!e || e->type != static_cast<int32_t>(ValueTraits<T>::kType)) return T{};
    return ValueTraits<T>::Unpack(e->a, e->b);
  }
  // False when there is no blackboard to write to.
  template <class T>
  bool Set(AIKey key, T value) { return Store(key, AIValue::Of(value)); }

  bool Has(AIKey key) const { return Find(key) != nullptr; }
  int32_t Count() const;
  bool IsValid() const { return component_ && component_->entries.IsAllocated(); }

 private:
  const BlackboardEntry* Find(AIKey key) const;
  bool Store(AIKey key, const AIValue& value);

  sim::Frame* frame_ = nullptr;
  AIBlackboard* component_ = nullptr;
};

// The initial entries of a blackboard, in authored order.
//   {"type": "BlackboardInitializer", "entries": [{"key": "HasTarget", "type": "Bool", "value": false}]}
class BlackboardInitializer : public sim::Asset {
 public:
  std::vector<NamedValue> entries;

  void VisitFields(sim::FieldVisitor& v) override { v.Field("entries", entries); }
  void Validate(sim::AssetValidation& check) const override;
};

// The view of `entity`'s blackboard; empty when it has none.
Blackboard BlackboardOf(sim::Frame& frame, sim::EntityRef entity);

// Gives `entity` a blackboard holding `initializer`'s entries (none when it is
// null), replacing and releasing any earlier one. Returns false, changing
// nothing, when the entity does not exist.
bool InitBlackboard(sim::Frame& frame, sim::EntityRef entity, const BlackboardInitializer* initializer);

// The blackboard's removal callback: releases its heap entries.
void ReleaseBlackboard(sim::Frame& frame, sim::EntityRef entity, void* component);

}  // namespace bots
