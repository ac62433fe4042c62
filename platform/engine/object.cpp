#include "platform/engine/object.h"

#include "platform/engine/scene.h"
#include "platform/engine/world.h"

namespace engine {

Object::Object(std::string name, int scene)
    : name_(std::move(name)), life_(std::make_shared<Liveness>()), scene_(scene) {}

Object::~Object() { life_->alive = false; }

Object* Object::Create(std::string name, Object* parent) {
  return detail::World::Get().CreateObject(std::move(name), parent);
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_self_) return false;
  return true;
}

void Object::SetActive(bool active) { detail::World::Get().SetActive(*this, active); }

void Object::SetParent(Object* parent, bool world_position_stays) {
  detail::World::Get().SetParent(*this, parent, world_position_stays);
}

Vector3 Object::position() const { return parent_ ? parent_->position() + local_position_ : local_position_; }

void Object::SetPosition(Vector3 world) { local_position_ = parent_ ? world - parent_->position() : world; }

Scene Object::scene() const {
  const Object* root = this;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == detail::World::kKeptScene) return Scene{"DontDestroyOnLoad", -1, detail::World::kKeptScene};
  if (detail::World::current && detail::World::current->active_scene.handle == root->scene_)
    return detail::World::current->active_scene;
  return Scene{"", -1, root->scene_};
}

void Object::Attach(std::unique_ptr<Component> component) {
  detail::World::Get().Attach(*this, std::move(component));
}

void Destroy(Object* object) {
  if (detail::World::current) detail::World::current->Destroy(object);
}

void Destroy(Component* component) {
  if (detail::World::current) detail::World::current->Destroy(component);
}

const std::vector<Component*>& detail::AllComponents() {
  static const std::vector<Component*> none;
  return detail::World::current ? detail::World::current->components : none;
}

}  // namespace engine
