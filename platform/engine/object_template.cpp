/*
 * Turns JSON text into a checked tree of template nodes and builds live objects from it. Parse has
 * Parser::Node read the structure and then CheckFields read the component fields, so a bad
 * template fails at load. Instantiate goes through Copy: Build makes a sleeping tree and lists the
 * fields still to be read, Copy reads them once all the objects exist, and then it wakes the
 * result. Both phases call the same read function of a component type; TemplateScope decides
 * whether paths are looked up among template nodes or live objects.
 */
#include "platform/engine/object_template.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/engine/component_types.h"
#include "platform/engine/log.h"

namespace engine {

namespace {

Error At(const std::string& file, const std::string& member, const std::string& what) {
  return Error{file + ": member \"" + member + "\": " + what};
}

std::string Join(const std::string& prefix, const std::string& name) { return prefix.empty() ? name : prefix + "." + name; }

// Templates being loaded on this thread, to refuse one that copies itself
// (through a child or a field), which would never finish loading.
thread_local std::vector<std::string> t_loading;

struct Parser {
  const std::string& file;

  Result<Vector3> ReadVector(const Json& j, const std::string& member, Vector3 otherwise) {
    if (j.is_null()) return otherwise;
    auto known = detail::CheckMembers<Vector3>(j, member);
    if (!known.ok()) return Error{file + ": " + known.error().message};
    Vector3 v = otherwise;
    auto read = detail::ReadValue(j, v, member);
    if (!read.ok()) return Error{file + ": " + read.error().message};
    return v;
  }

  // Reads one node and, by calling itself, its children; the first error stops the whole parse. A
  // copied template is applied before the node's own members, so those override it: a base on
  // layer 5 with only a name given keeps layer 5.
  Result<void> Node(const Json& j, const std::string& member, bool is_root, TemplateNode& node) {
    if (!j.is_object()) return At(file, member.empty() ? "(top level)" : member, "expected an object");
    static const char* const kKnown[] = {"name",     "active",     "layer",    "position", "rotation",
                                         "scale",    "components", "children", "template"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) !=
                   std::end(kKnown);
      // The root may not copy a template, which is why TemplateNode::Content needs to follow only
      // one link.
      if (!known || (is_root && it.key() == "template")) return At(file, Join(member, it.key()), "unknown member");
    }
    if (auto it = j.find("template"); it != j.end()) {
      if (!it->is_string()) return At(file, Join(member, "template"), "expected a string");
      std::string path = it->get<std::string>();
      auto copied = Resources::Load<ObjectTemplate>(path);
      if (!copied.ok()) return At(file, Join(member, "template"), copied.error().message);
      node.copied = copied.value();
      const TemplateNode& base = node.copied->root();
      node.name = base.name;
      node.active = base.active;
      node.layer = base.layer;
      node.position = base.position;
      node.rotation = base.rotation;
      node.scale = base.scale;
      // These stay in the copied template and are reached through Content(), so the copying node
      // cannot add to them.
      for (const char* own : {"components", "children"})
        if (j.contains(own)) return At(file, Join(member, own), "a copied template brings its own");
    }
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) return At(file, Join(member, "name"), "expected a string");
      node.name = it->get<std::string>();
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) return At(file, Join(member, "active"), "expected a boolean");
      node.active = it->get<bool>();
    }
    if (auto it = j.find("layer"); it != j.end()) {
      if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31)
        return At(file, Join(member, "layer"), "expected an integer in 0..31");
      node.layer = it->get<int>();
    }
    struct Placement {
      const char* key;
      Vector3* out;
    };
    for (Placement p : {Placement{"position", &node.position}, Placement{"rotation", &node.rotation},
                        Placement{"scale", &node.scale}}) {
      auto it = j.find(p.key);
      if (it == j.end()) continue;
      auto v = ReadVector(*it, Join(member, p.key), *p.out);
      if (!v.ok()) return v.error();
      *p.out = v.value();
    }
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) return At(file, Join(member, "components"), "expected an array");
      for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& c = (*it)[i];
        std::string at = Join(member, "components[" + std::to_string(i) + "]");
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return At(file, at + ".type", "expected a component type name");
        const ComponentType* type = ComponentTypes::Find(c["type"].get<std::string>());
        if (!type) return At(file, at + ".type", "unknown component type \"" + c["type"].get<std::string>() + "\"");
        node.components.push_back({type, c, at});
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) return At(file, Join(member, "children"), "expected an array");
      for (std::size_t i = 0; i < it->size(); ++i) {
        TemplateNode child;
        auto status = Node((*it)[i], Join(member, "children[" + std::to_string(i) + "]"), false, child);
        if (!status.ok()) return status;
        node.children.push_back(std::move(child));
      }
    }
    return {};
  }

  // Every component's fields, checked against a detached instance and this template's nodes.
  Result<void> CheckFields(const TemplateNode& node, const TemplateNode& root) {
    detail::TemplateScope scope{&root, nullptr};
    for (const auto& entry : node.components) {
      // A throwaway instance takes the values, so a bad field fails the load before any object is
      // built.
      std::unique_ptr<Component> probe = entry.type->make();
      auto status = entry.type->read(*probe, entry.fields, entry.member, scope);
      if (!status.ok()) return Error{file + ": " + status.error().message};
    }
    // Walks the node's own children, not Content(): a copied template is checked against its own
    // root when it is parsed.
    for (const TemplateNode& child : node.children) {
      auto status = CheckFields(child, root);
      if (!status.ok()) return status;
    }
    return {};
  }
};

// A component already added whose fields are still to be read. The entry points into the template,
// so the list must not outlive it.
struct Fill {
  Component* component;
  const TemplateNode::ComponentEntry* entry;
  Object* root;  // paths start here
};

// Creates objects and components top down but reads no fields, since a field may name an object
// built later; Copy works through the fills afterwards.
Object* Build(const TemplateNode& node, Object* parent, Object* scope_root, std::vector<Fill>& fills) {
  Object* object = Object::Create(node.name, parent);
  if (!scope_root) object->SetActive(false);  // the copy sleeps until it is whole
  object->SetLayer(node.layer);
  object->SetLocalPosition(node.position);
  object->SetLocalRotation(Quaternion::Euler(node.rotation));
  object->SetLocalScale(node.scale);
  const TemplateNode& content = node.Content();
  // Paths in a copied template start at that template's own copy, so such a node passes itself
  // down as the root, while a plain child passes on the one it was given.
  Object* root = node.copied || !scope_root ? object : scope_root;
  for (const auto& entry : content.components) fills.push_back({entry.type->add(*object), &entry, root});
  for (const TemplateNode& child : content.children) {
    Object* built = Build(child, object, root, fills);
    if (!child.active) built->SetActive(false);
  }
  return object;
}

struct TypeRegistry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
};

// Built on first use, so a registration made during static initialisation finds it ready whatever
// the order.
TypeRegistry& Types() {
  static TypeRegistry registry;
  return registry;
}

}  // namespace

// Consumes one step per round: a/b looks for a, then for b below it, entering copied templates on
// the way. An empty path gives this node itself; siblings with the same name resolve to the first.
const TemplateNode* TemplateNode::Find(std::string_view path) const {
  const TemplateNode* at = this;
  while (at && !path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    const TemplateNode* next = nullptr;
    for (const TemplateNode& child : at->Content().children)
      if (child.name == step) {
        next = &child;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

const TemplateNode& TemplateNode::Content() const { return copied ? copied->root() : *this; }

Result<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, const std::string& file) {
  // Example: a copies b and b copies a. Loading puts a and then b on the list, so the second
  // request for a fails here instead of recursing without end.
  if (std::find(t_loading.begin(), t_loading.end(), file) != t_loading.end())
    return Error{file + ": the template copies itself"};
  auto json = ParseJson(text);
  if (!json.ok()) return Error{file + ": " + json.error().message};
  t_loading.push_back(file);
  // Takes the name off again on every return path, so a failed load does not block a later one.
  struct Pop {
    ~Pop() { t_loading.pop_back(); }
  } pop;
  ObjectTemplate result;
  result.file_ = file;
  Parser parser{file};
  auto status = parser.Node(json.value(), "", true, result.root_);
  if (!status.ok()) return status.error();
  // Runs only once the whole tree is parsed, because a field may name a node that comes later in
  // the text.
  status = parser.CheckFields(result.root_, result.root_);
  if (!status.ok()) return status.error();
  return result;
}

namespace {

// A null position or rotation keeps the template's own. A component whose fields fail to read is
// logged and the remaining ones are still filled, so a copy is returned either way.
Object* Copy(const ObjectTemplate& original, Object* parent, const Vector3* position, const Quaternion* rotation) {
  std::vector<Fill> fills;
  Object* copy = Build(original.root(), parent, nullptr, fills);
  // Placed before it wakes, so Awake sees where it stands.
  if (position) copy->SetPosition(*position);
  if (rotation) copy->SetRotation(*rotation);
  for (const Fill& fill : fills) {
    detail::TemplateScope scope{nullptr, fill.root};
    auto status = fill.entry->type->read(*fill.component, fill.entry->fields, fill.entry->member, scope);
    if (!status.ok()) Log::Error("[Engine] " + original.file() + ": " + status.error().message, copy);
  }
  // Wakes the copy only after its fields have been read; a template whose root is inactive stays
  // asleep.
  copy->SetActive(original.root().active);
  return copy;
}

}  // namespace

Object* Instantiate(const ObjectTemplate& original, Object* parent) { return Copy(original, parent, nullptr, nullptr); }

Object* Instantiate(const ObjectTemplate& original, Vector3 position, Quaternion rotation, Object* parent) {
  return Copy(original, parent, &position, &rotation);
}

namespace detail {

// Components in a template exist only as a type and JSON, so each is made briefly for the
// predicate to look at. Without template nodes the answer is false.
bool TemplateScope::HasComponent(const std::string& path, const std::function<bool(Component&)>& is) const {
  const TemplateNode* node = nodes ? nodes->Find(path) : nullptr;
  if (!node) return false;
  for (const auto& entry : node->Content().components) {
    std::unique_ptr<Component> probe = entry.type->make();
    if (is(*probe)) return true;
  }
  return false;
}

// While a template is being checked, scope.nodes is set: the path is verified and *out stays
// untouched. While a copy is being filled, *out receives the live object: the scope's root for an
// empty path, or null when Find meets a missing step.
Result<void> ResolveObject(const Json& j, const std::string& path, const TemplateScope& scope, Object** out,
                           std::string* text) {
  if (!j.is_string()) return WrongType(path, "a string", j);
  *text = j.get<std::string>();
  if (scope.nodes) {
    if (!scope.nodes->Find(*text)) return MemberError(path, "no child \"" + *text + "\" in the template");
    return {};
  }
  *out = text->empty() ? scope.root : scope.root->Find(*text);
  return {};
}

}  // namespace detail

void ComponentTypes::Add(ComponentType type) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  auto& slot = r.types[type.name];
  if (slot) {
    *slot = std::move(type);  // in place: loaded templates point at it
  } else {
    slot = std::make_unique<ComponentType>(std::move(type));
  }
}

// The pointer remains valid after the lock is released, because Add replaces an entry in place and
// nothing here erases one.
const ComponentType* ComponentTypes::Find(std::string_view name) {
  TypeRegistry& r = Types();
  std::lock_guard lock(r.mutex);
  auto it = r.types.find(name);
  return it == r.types.end() ? nullptr : it->second.get();
}

}  // namespace engine
