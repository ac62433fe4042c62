// AnimationEvents: the handlers a clip's events call, by name, per component
// type. An event calls the handler on every component of the animated object
// whose type registered that name.
//
//   AnimationEvents::Register<SceneTransitionAnimTriggers>("AnimInEnd",
//                                                          &SceneTransitionAnimTriggers::AnimInEnd);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;
class Object;

class AnimationEvents {
 public:
  // A second registration of the same name and type replaces the first.
  template <class T>
  static void Register(std::string name, void (T::*handler)()) {
    Add(std::move(name), typeid(T), [handler](Component& c) {
      auto* t = dynamic_cast<T*>(&c);
      if (!t) return false;
      (t->*handler)();
      return true;
    });
  }

  // Calls the handlers of `name` on the object's live components. An
  // exception is logged and the other handlers still run. False when no
  // component heard it.
  static bool Dispatch(Object& object, std::string_view name);

 private:
  static void Add(std::string name, std::type_index type, std::function<bool(Component&)> call);
};

}  // namespace engine
