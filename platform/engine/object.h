// Object: a named node of the scene with an active flag, a parent, children,
// a position chained through the parent, and components.
//
// Objects belong to the engine; code holds raw pointers within a frame and
// Weak<Object> across frames. Destroy() is deferred to the end of the frame
// and is idempotent; the object's children go first.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/vector.h"
#include "platform/engine/weak.h"

namespace engine {

struct Scene;

class Object {
 public:
  // A new active object in the active scene (or under the parent, in its scene).
  static Object* Create(std::string name = "Object", Object* parent = nullptr);

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Object* parent() const { return parent_; }
  // Keeps the world position unless told otherwise. A parent inside this
  // object's own subtree is refused.
  void SetParent(Object* parent, bool world_position_stays = true);
  const std::vector<Object*>& children() const { return children_; }

  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 p) { local_position_ = p; }
  Vector3 position() const;
  void SetPosition(Vector3 world);

  Scene scene() const;
  // Destroy() was called on it or on an ancestor; it goes at the frame's end.
  bool IsDestroying() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }

  // This object first, then its children depth first. Inactive objects are
  // searched only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Object* child : children_)
      if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }

  const std::shared_ptr<Liveness>& liveness() const { return life_; }

 private:
  friend class detail::World;
  friend class Component;
  Object(std::string name, int scene);
  void Attach(std::unique_ptr<Component> component);

  std::string name_;
  std::shared_ptr<Liveness> life_;
  bool active_self_ = true;
  bool destroying_ = false;
  bool dont_destroy_on_load_ = false;
  int scene_ = 0;  // handle of the scene a root object lives in
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vector3 local_position_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

// Destroys the object (with its children) or the component at the end of the
// frame. A second call, or a call on nullptr, does nothing.
void Destroy(Object* object);
void Destroy(Component* component);

// The first active component of type T over all loaded scenes, in creation
// order; objects being destroyed are skipped.
template <class T>
T* FindObjectOfType(bool include_inactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool include_inactive = false);

namespace detail {
// Every live component in creation order.
const std::vector<Component*>& AllComponents();
}  // namespace detail

template <class T>
T* FindObjectOfType(bool include_inactive) {
  for (Component* c : detail::AllComponents()) {
    auto* t = dynamic_cast<T*>(c);
    if (!t || c->object().IsDestroying()) continue;
    if (include_inactive || c->object().activeInHierarchy()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool include_inactive) {
  std::vector<T*> out;
  for (Component* c : detail::AllComponents()) {
    auto* t = dynamic_cast<T*>(c);
    if (!t || c->object().IsDestroying()) continue;
    if (include_inactive || c->object().activeInHierarchy()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
