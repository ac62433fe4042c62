// ObjectTemplate: an authored object tree, loaded from content/client/ with
// Resources::Load<ObjectTemplate>("prefabs/row"), copied with Instantiate.
//
//   {"name": "Row", "layer": 5, "position": {"x": 0, "y": -40, "z": 0},
//    "components": [{"type": "RowView", "label": "Label", "speed": 2}],
//    "children": [{"name": "Label", "components": [{"type": "Text"}]},
//                 {"template": "prefabs/icon", "name": "Icon"}]}
//
// A node has a name, active (true), layer (0), position, rotation (Euler
// degrees), scale (1, 1, 1), components (each a registered type and its
// fields, see component_types.h) and children; a child may instead copy
// another template ("template"), with its name, active, layer and placement
// overriding the copied root's. Loading checks everything: an unknown member,
// component type, field, child path or asset fails naming the file and the
// member, and nothing is returned.
//
// Instantiate builds the whole copy asleep, fills every component's fields
// (references resolved within the copy), then wakes it, parents first, so each
// Awake finds its children and references in place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/object.h"
#include "platform/engine/quaternion.h"
#include "platform/engine/result.h"
#include "platform/engine/vector.h"

namespace engine {

struct ComponentType;
class ObjectTemplate;

struct TemplateNode {
  std::string name = "Object";
  bool active = true;
  int layer = 0;
  Vector3 position;
  Vector3 rotation;  // Euler degrees
  Vector3 scale = Vector3::one();
  struct ComponentEntry {
    const ComponentType* type = nullptr;
    Json fields;
    std::string member;  // "components[0]", for errors
  };
  std::vector<ComponentEntry> components;
  std::vector<TemplateNode> children;
  // A copied template; the fields above then override its root's.
  std::shared_ptr<const ObjectTemplate> copied;

  // The node at a path of child names ("" is this node); nullptr when missing.
  const TemplateNode* Find(std::string_view path) const;
  // The components and children this node shows: the copied root's, if any.
  const TemplateNode& Content() const;
};

class ObjectTemplate {
 public:
  // `file` names the source in errors.
  static Result<ObjectTemplate> Parse(std::string_view text, const std::string& file);

  const TemplateNode& root() const { return root_; }
  const std::string& file() const { return file_; }

 private:
  TemplateNode root_;
  std::string file_;
};

// A copy under the parent (or at the scene root) at the template's own local placement.
Object* Instantiate(const ObjectTemplate& original, Object* parent = nullptr);
// A copy placed at the world position and rotation.
Object* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation, Object* parent = nullptr);

}  // namespace engine
