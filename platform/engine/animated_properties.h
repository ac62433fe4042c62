// AnimatedProperties: what a clip's track may drive on an object, by name.
// Built in: "localPosition.x|y|z", "localEulerAngles.x|y|z",
// "localScale.x|y|z" and "active" (on above 0.5). Other layers register
// theirs (an interface group's "alpha", say) before loading clips that use them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

class AnimatedProperties {
 public:
  using Setter = std::function<void(Object&, float)>;
  // A second registration of a name replaces the first.
  static void Register(std::string name, Setter set);
  // -1 for an unknown name.
  static int Id(std::string_view name);

  // The built-in ids; registered ones come after.
  enum Builtin { kPositionX, kPositionY, kPositionZ, kEulerX, kEulerY, kEulerZ, kScaleX, kScaleY, kScaleZ, kActive,
                 kBuiltinCount };
  // Null for the built-in ids.
  static const Setter* SetterOf(int id);
};

}  // namespace engine
