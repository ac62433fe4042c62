/*
 * Keeps an entity's typed values as a plain list in the frame heap, searched from the front by
 * key. InitBlackboard builds the list, BlackboardOf wraps it in a view for reads and writes, and
 * ReleaseBlackboard frees it when the component goes.
 */
#include "platform/bots/blackboard.h"

#include "platform/bots/config_set.h"

namespace bots {

int32_t Blackboard::Count() const { return IsValid() ? frame_->List(component_->entries).Count() : 0; }

const BlackboardEntry* Blackboard::Find(AIKey key) const {
  if (!IsValid()) return nullptr;
  for (const BlackboardEntry& e : frame_->List(component_->entries)) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

bool Blackboard::Store(AIKey key, const AIValue& value) {
  if (!IsValid()) return false;
  auto list = frame_->List(component_->entries);
  for (BlackboardEntry& e : list) {
    if (e.key == key) {
      // The type is replaced with the words, so an FP key rewritten as an int32_t reads as zero
      // through Get<FP> from then on.
      e.type = static_cast<int32_t>(value.type);
      e.a = value.a;
      e.b = value.b;
      return true;
    }
  }
  // The component's reference is not reassigned here: it still names the list after Add has grown
  // it.
  list.Add(BlackboardEntry{key, static_cast<int32_t>(value.type), 0, value.a, value.b});
  return true;
}

void BlackboardInitializer::Validate(sim::AssetValidation& check) const {
  ValidateNamedValues(entries, "entries", check);
}

Blackboard BlackboardOf(sim::Frame& frame, sim::EntityRef entity) {
  AIBlackboard* b = frame.TryGet<AIBlackboard>(entity);
  return b ? Blackboard(frame, *b) : Blackboard();
}

bool InitBlackboard(sim::Frame& frame, sim::EntityRef entity, const BlackboardInitializer* initializer) {
  if (!frame.Exists(entity)) return false;
  AIBlackboard* b = frame.TryGet<AIBlackboard>(entity);
  if (!b) b = frame.Add<AIBlackboard>(entity);
  if (!b) return false;
  const int32_t count = initializer ? static_cast<int32_t>(initializer->entries.size()) : 0;
  // Allocate before releasing, so that a full heap leaves the old blackboard whole.
  auto fresh = frame.AllocateList<BlackboardEntry>(count);
  // Until this point both lists are in the heap, so replacing a blackboard needs room for the old
  // and the new at once.
  frame.FreeList(b->entries);
  b->entries = fresh;
  if (initializer) {
    auto list = frame.List(fresh);
    for (const NamedValue& e : initializer->entries) {
      // Entries are appended without Store's search for the key; were a key repeated, Find would
      // return the first.
      list.Add(BlackboardEntry{e.key, static_cast<int32_t>(e.value.type), 0, e.value.a, e.value.b});
    }
  }
  return true;
}

void ReleaseBlackboard(sim::Frame& frame, sim::EntityRef, void* component) {
  frame.FreeList(static_cast<AIBlackboard*>(component)->entries);
}

}  // namespace bots
