/*
 * Maps property names to integer ids and ids to setters, so that a name need be looked up only
 * once. Built-in names take the ids below kBuiltinCount, and registered ones follow in order of
 * registration.
 */
#include "platform/engine/animated_properties.h"

#include <array>
#include <deque>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// The position is the id: "localEulerAngles.x" is 3, so reordering changes ids.
constexpr std::array<std::string_view, AnimatedProperties::kBuiltinCount> kBuiltinNames{
    "localPosition.x",    "localPosition.y", "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localScale.x",    "localScale.y",    "localScale.z",       "active"};

// Entries are only appended, so ids and the pointers from SetterOf stay valid.
struct Registry {
  std::mutex mutex;
  std::deque<std::pair<std::string, AnimatedProperties::Setter>> extra;  // stable addresses
};

Registry& TheRegistry() {
  // Built at first use, so Register also works during static initialisation.
  static Registry registry;
  return registry;
}

}  // namespace

void AnimatedProperties::Register(std::string name, Setter set) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (auto& [known, setter] : r.extra) {
    if (known == name) {
      // Replaced in place: the name keeps its id.
      setter = std::move(set);
      return;
    }
  }
  r.extra.emplace_back(std::move(name), std::move(set));
}

int AnimatedProperties::Id(std::string_view name) {
  for (std::size_t i = 0; i < kBuiltinNames.size(); ++i)
    if (kBuiltinNames[i] == name) return static_cast<int>(i);
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (std::size_t i = 0; i < r.extra.size(); ++i)
    if (r.extra[i].first == name) return kBuiltinCount + static_cast<int>(i);
  return -1;
}

const AnimatedProperties::Setter* AnimatedProperties::SetterOf(int id) {
  // Covers built-in ids, which have no setter here, and the -1 of an unknown name.
  if (id < kBuiltinCount) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto index = static_cast<std::size_t>(id - kBuiltinCount);
  return index < r.extra.size() ? &r.extra[index].second : nullptr;
}

}  // namespace engine
