/*
 * Supplies what the frame and the asset loader need to handle the toolkit's types: field hashes,
 * dump text, the blackboard's component options and the asset type names.
 */
#include "platform/bots/components.h"

#include "platform/bots/blackboard.h"
#include "platform/bots/config_set.h"
#include "platform/bots/state_machine.h"
#include "platform/sim/field_hash.h"

namespace bots {

uint64_t FieldHash(const StateMachineAgent& a) {
  sim::FieldHasher h(0xB075A6E7);
  h.Add(a.root, a.config, a.generation, a.started, a.levelCount, a.reserved);
  // The arrays are hashed whole, beyond levelCount too, so unused slots must also be equal for two
  // frames to agree, though AppendDump does not print them.
  for (int32_t s : a.states) h.Add(s);
  for (sim::FP t : a.times) h.Add(t);
  return h.value;
}

// No frame is passed in, so this covers the reference to the list, not the values in it.
uint64_t FieldHash(const AIBlackboard& b) { return sim::FieldHasher(0xB1AC4B0A).Add(b.entries, b.reserved).value; }

void AppendDump(std::string& out, const StateMachineAgent& a) {
  out += "root=" + std::to_string(a.root.id) + " config=" + std::to_string(a.config.id) +
         " generation=" + std::to_string(a.generation) + " started=" + std::to_string(a.started) + " path=[";
  // Two levels in states 1 and 0 with raw times 1092 and 0 print as path=[1@1092 0@0].
  for (int32_t l = 0; l < a.levelCount && l < kMaxLevels; ++l) {
    out += (l ? " " : "") + std::to_string(a.states[l]) + "@" + std::to_string(a.times[l].raw);
  }
  out += "]";
}

namespace {

// The entries themselves, so that a desync report shows which value differs.
void DumpBlackboard(const sim::Frame& frame, const void* component, std::string& out) {
  const auto& b = *static_cast<const AIBlackboard*>(component);
  if (!b.entries.IsAllocated()) {
    out += "entries=none";
    return;
  }
  out += "entries=[";
  bool first = true;
  for (const BlackboardEntry& e : frame.List(b.entries)) {
    // Keys appear as hashes and values as their two raw words: hash 77, type 2, words 5 and 0 give
    // 77:2=5,0.
    out += (first ? "" : " ") + std::to_string(e.key.hash) + ":" + std::to_string(e.type) + "=" +
           std::to_string(e.a) + "," + std::to_string(e.b);
    first = false;
  }
  out += "]";
}

}  // namespace

// Without onRemoved, removing the component would leave its list allocated in the frame heap.
sim::ComponentOptions BlackboardOptions() { return {.onRemoved = ReleaseBlackboard, .dump = DumpBlackboard}; }

void RegisterAssetTypes(sim::AssetRegistry& registry) {
  // These strings are the "type" values in authored JSON, so changing one breaks the content that
  // uses it.
  registry.RegisterAsset<StateMachineRoot>("StateMachineRoot");
  registry.RegisterAsset<ConfigSet>("ConfigSet");
  registry.RegisterAsset<BlackboardInitializer>("BlackboardInitializer");
}

}  // namespace bots
