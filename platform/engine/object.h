// Object: a named node of the scene with an active flag, a layer, a parent,
// ordered children, a placement (position, rotation, scale) relative to the
// parent, and components.
//
// The world placement chains through the parents: world = parent world *
// Translate(localPosition) * Rotate(localRotation) * Scale(localScale); the
// world matrix is cached and recomputed only after a change above it. Scale
// may be negative or non-uniform; `rotation` is the parents' rotations times
// the local one, scale aside.
//
// Objects belong to the engine; code holds raw pointers within a frame and
// Weak<Object> across frames. Destroy() is deferred to the end of the frame
// and is idempotent; the object's children go first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/matrix4x4.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/vector.h"
#include "platform/engine/weak.h"

namespace engine {

struct Scene;

enum class Space { Self, World };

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

  // 0..31; other values are refused with an error.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  Object* parent() const { return parent_; }
  // Keeps the world placement unless told otherwise. A parent inside this
  // object's own subtree is refused.
  void SetParent(Object* parent, bool world_position_stays = true);
  // The children in sibling order. An object being destroyed has already left
  // its parent's children (and so childCount, GetChild, FindChild).
  const std::vector<Object*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Nullptr outside 0..childCount-1.
  Object* GetChild(int index) const;
  // The index among the parent's children (0 for a root).
  int GetSiblingIndex() const;
  // Clamped into the parent's children.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The first descendant with the name, depth first, children in order.
  Object* FindChild(const std::string& name) const;
  // A path of child names from here, "a/b"; nullptr when a step is missing.
  Object* Find(const std::string& path) const;

  // Placement relative to the parent.
  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return local_rotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

  // World placement.
  Vector3 position() const {
    if (world_dirty_) [[unlikely]] UpdateWorld();
    return world_position_;
  }
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // The world scale along the object's own axes (exact without skew).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);

  // The object's axes in the world. Setting one turns the object so that the
  // axis points along the given direction (zero leaves it as it is).
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 direction);
  void SetRight(Vector3 direction);
  void SetUp(Vector3 direction);

  const Matrix4x4& localToWorldMatrix() const {
    if (world_dirty_) UpdateWorld();
    return world_matrix_;
  }
  const Matrix4x4& worldToLocalMatrix() const {
    if (world_dirty_) UpdateWorld();
    if (inverse_dirty_) {
      world_inverse_ = world_matrix_.inverse();
      inverse_dirty_ = false;
    }
    return world_inverse_;
  }
  Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }
  // Rotation only.
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
  // Rotation and scale.
  Vector3 TransformVector(Vector3 local) const { return localToWorldMatrix().MultiplyVector(local); }

  // Turns by `degrees` about `axis`, taken in the object's own axes or the world's.
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void Rotate(Vector3 euler_degrees, Space space = Space::Self);
  void Translate(Vector3 offset, Space space = Space::Self);
  // Turns +z toward the target with +y as close to `up` as it can be.
  void LookAt(Vector3 target, Vector3 up = Vector3::up());
  void LookAt(const Object& target, Vector3 up = Vector3::up()) { LookAt(target.position(), up); }

  Scene scene() const;
  // Destroy() was called on it or on an ancestor; it goes at the frame's end.
  bool IsDestroying() const { return destroying_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->execution_order_ = ExecutionOrderOf<T>();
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

  // Grows on every change of any object's placement, parent, sibling order,
  // active flag or set of components: caches built from the scene (the interface's layout and draw
  // list) compare it to know when they are stale.
  static std::uint64_t sceneVersion() { return scene_version_; }
  static void MarkSceneChanged() { ++scene_version_; }
  // Grows whenever a component is added to or destroyed on any object (a
  // subset of sceneVersion), for caches of which components an object has.
  static std::uint64_t componentsVersion() { return components_version_; }
  static void MarkComponentsChanged() {
    ++components_version_;
    ++scene_version_;
  }

 private:
  friend class detail::World;
  static inline std::uint64_t scene_version_ = 0;
  static inline std::uint64_t components_version_ = 0;
  friend class Component;
  Object(std::string name, int scene);
  void Attach(std::unique_ptr<Component> component);
  // Marks this object's world placement, and its subtree's, for recomputing.
  void Invalidate();
  void UpdateWorld() const;

  std::string name_;
  std::shared_ptr<Liveness> life_;
  bool active_self_ = true;
  bool destroying_ = false;
  bool dont_destroy_on_load_ = false;
  int scene_ = 0;  // handle of the scene a root object lives in
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  int layer_ = 0;
  // The world placement is cached; a dirty object's whole subtree is dirty.
  // The flag and the world position sit beside the local position, so that
  // reading either position touches the same memory.
  mutable bool world_dirty_ = true;
  Vector3 local_position_;
  mutable Vector3 world_position_;
  mutable Matrix4x4 world_matrix_;
  mutable Quaternion world_rotation_;
  mutable Matrix4x4 world_inverse_;
  mutable bool inverse_dirty_ = true;
  Quaternion local_rotation_;
  Vector3 local_scale_ = Vector3::one();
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
