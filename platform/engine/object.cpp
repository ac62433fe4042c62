/*
 * Keeps the tree of scene nodes and their placement, and hands creation, activation, reparenting,
 * attaching and destruction to detail::World. Local setters store their value and call Invalidate,
 * which marks the subtree; the world placement is worked out by UpdateWorld when somebody reads
 * it, parents first. World-space setters convert to local terms and end in the local ones. Changes
 * also raise static version counters, which caches elsewhere compare to notice that they are
 * stale.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace engine {

Object::Object(std::string name, int scene)
    : name_(std::move(name)), life_(std::make_shared<Liveness>()), scene_(scene) {}

Object::~Object() { life_->alive = false; }

Object* Object::Create(std::string name, Object* parent) {
  MarkSceneChanged();
  return detail::World::Get().CreateObject(std::move(name), parent);
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_self_) return false;
  return true;
}

void Object::SetActive(bool active) {
  ++scene_version_;
  detail::World::Get().SetActive(*this, active);
}

void Object::SetParent(Object* parent, bool world_position_stays) {
  ++scene_version_;
  detail::World::Get().SetParent(*this, parent, world_position_stays);
}

void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("[Engine] Layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31", this);
    return;
  }
  layer_ = layer;
}

Object* Object::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

// A linear search. The result 0 covers three cases: the first child, a root, and an object no
// longer in its parent's list.
int Object::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
  if (!parent_) return;
  ++scene_version_;
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  // Removed first, so the clamp is against the remaining siblings: moving A in [A, B, C] to 2
  // leaves [B, C], and inserting at 2 gives [B, C, A].
  siblings.erase(it);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Object::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

// A child's whole subtree is searched before the next sibling, so a deep match under the first
// child wins over a direct second child.
Object* Object::FindChild(const std::string& name) const {
  for (Object* child : children_) {
    if (child->name_ == name) return child;
    if (Object* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

// Takes the first child matching each step and never backtracks: with two children named a, b is
// looked for only under the first. An empty path looks for a child with an empty name, not for
// this object.
Object* Object::Find(const std::string& path) const {
  const Object* at = this;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Object* next = nullptr;
    for (Object* child : at->children_)
      if (child->name_ == step) {
        next = child;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(at);
}

// The early return relies on UpdateWorld refreshing parents before the child, so that no
// up-to-date object sits below a dirty one. The version grows before it, since a second move
// without a read in between is still a change.
void Object::Invalidate() {
  ++scene_version_;
  if (world_dirty_) return;  // its subtree is already dirty
  world_dirty_ = true;
  for (Object* child : children_) child->Invalidate();
}

void Object::SetLocalPosition(Vector3 p) {
  local_position_ = p;
  Invalidate();
}

void Object::SetLocalRotation(Quaternion q) {
  local_rotation_ = q.normalized();
  Invalidate();
}

void Object::SetLocalScale(Vector3 s) {
  local_scale_ = s;
  Invalidate();
}

// Asking the parent for its matrix first refreshes dirty ancestors up to the root. Rotation is
// chained separately because the matrix mixes in scale; the inverse is only marked, and computed
// when asked for.
void Object::UpdateWorld() const {
  Matrix4x4 local = Matrix4x4::TRS(local_position_, local_rotation_, local_scale_);
  if (parent_) {
    world_matrix_ = parent_->localToWorldMatrix() * local;
    world_rotation_ = parent_->rotation() * local_rotation_;
  } else {
    world_matrix_ = local;
    world_rotation_ = local_rotation_;
  }
  world_position_ = {world_matrix_.m[3][0], world_matrix_.m[3][1], world_matrix_.m[3][2]};
  world_dirty_ = false;
  inverse_dirty_ = true;
}

void Object::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Object::rotation() const {
  localToWorldMatrix();
  return world_rotation_;
}

void Object::SetRotation(Quaternion world) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

Vector3 Object::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), local_scale_) : local_scale_;
}

void Object::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Object::SetForward(Vector3 direction) {
  if (direction.normalized() == Vector3{}) return;
  SetRotation(Quaternion::LookRotation(direction, up()));
}

void Object::SetRight(Vector3 direction) {
  if (direction.normalized() == Vector3{}) return;
  SetRotation(Quaternion::FromToRotation(right(), direction) * rotation());
}

void Object::SetUp(Vector3 direction) {
  if (direction.normalized() == Vector3{}) return;
  SetRotation(Quaternion::FromToRotation(up(), direction) * rotation());
}

// A turn multiplied on the right acts in the object's own axes, one on the left in the world's.
void Object::Rotate(Vector3 axis, float degrees, Space space) {
  Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(local_rotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Object::Rotate(Vector3 euler_degrees, Space space) {
  Quaternion turn = Quaternion::Euler(euler_degrees);
  if (space == Space::Self) {
    SetLocalRotation(local_rotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Object::Translate(Vector3 offset, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Object::LookAt(Vector3 target, Vector3 up) {
  Vector3 direction = target - position();
  if (direction.normalized() == Vector3{}) return;
  SetRotation(Quaternion::LookRotation(direction, up));
}

// Only the root's handle counts, so a child's own scene_ is not consulted. A handle that is
// neither the kept scene nor the active one gives a nameless Scene carrying that handle.
Scene Object::scene() const {
  const Object* root = this;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == detail::World::kKeptScene) return Scene{"DontDestroyOnLoad", -1, detail::World::kKeptScene};
  if (detail::World::current && detail::World::current->active_scene.handle == root->scene_)
    return detail::World::current->active_scene;
  return Scene{"", -1, root->scene_};
}

void Object::Attach(std::unique_ptr<Component> component) {
  MarkComponentsChanged();
  detail::World::Get().Attach(*this, std::move(component));
}

void Destroy(Object* object) {
  if (object) Object::MarkComponentsChanged();
  if (detail::World::current) detail::World::current->Destroy(object);
}

void Destroy(Component* component) {
  if (component) Object::MarkComponentsChanged();
  if (detail::World::current) detail::World::current->Destroy(component);
}

// Returns a reference, so an empty static list serves when there is no world.
const std::vector<Component*>& detail::AllComponents() {
  static const std::vector<Component*> none;
  return detail::World::current ? detail::World::current->components : none;
}

}  // namespace engine
