// ComponentTypes: the component types object templates may name.
//
//   struct RowView : Component {
//     ComponentRef<Text> label;
//     float speed = 1;
//     template <class Self, class Visitor>
//     static void Fields(Self& self, Visitor& v) {
//       v("label", self.label);
//       v("speed", self.speed);
//     }
//   };
//   ComponentTypes::Register<RowView>("RowView");
//
// Fields are the record kinds of json_record.h, the engine's value types
// (Vector2/3/4, Quaternion, Color also as "#rrggbb" or a name, Curve,
// Gradient), and ObjectRef, ComponentRef<T>, AssetPath<T> (template_refs.h).
// A field the template leaves out keeps the component's own default.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/json_strict.h"
#include "platform/engine/object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/resources.h"
#include "platform/engine/template_refs.h"

namespace engine {

namespace detail {

// Where a template's paths lead: while loading, the template's own nodes are
// checked; while copying, the copy's objects are found.
struct TemplateScope {
  const TemplateNode* nodes = nullptr;  // loading
  Object* root = nullptr;               // copying
  // Loading only: whether the node at a path has a component that `is` accepts.
  bool HasComponent(const std::string& path, const std::function<bool(Component&)>& is) const;
};

template <class T>
struct IsComponentRef : std::false_type {};
template <class T>
struct IsComponentRef<ComponentRef<T>> : std::true_type {};
template <class T>
struct IsAssetPath : std::false_type {};
template <class T>
struct IsAssetPath<AssetPath<T>> : std::true_type {};
template <class T>
inline constexpr bool kIsTemplateRef =
    std::is_same_v<T, ObjectRef> || IsComponentRef<T>::value || IsAssetPath<T>::value;
template <class T>
struct IsRefList : std::false_type {};
template <class T, class A>
struct IsRefList<std::vector<T, A>> : std::bool_constant<kIsTemplateRef<T>> {};

Result<void> ResolveObject(const Json& j, const std::string& path, const TemplateScope& scope, Object** out,
                           std::string* text);

template <class F>
Result<void> ReadTemplateValue(const Json& j, F& field, const std::string& path, const TemplateScope& scope) {
  if constexpr (std::is_same_v<F, ObjectRef>) {
    Object* found = nullptr;
    auto status = ResolveObject(j, path, scope, &found, &field.path);
    if (status.ok()) field.target = Weak<Object>(found);
    return status;
  } else if constexpr (IsComponentRef<F>::value) {
    using T = std::remove_reference_t<decltype(*field.get())>;
    Object* found = nullptr;
    auto status = ResolveObject(j, path, scope, &found, &field.path);
    if (!status.ok()) return status;
    if (scope.nodes) {
      if (!scope.HasComponent(field.path, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }))
        return MemberError(path, "no such component at \"" + field.path + "\"");
      return {};
    }
    field.target = Weak<T>(found ? found->GetComponent<T>() : nullptr);
    return {};
  } else if constexpr (IsAssetPath<F>::value) {
    using T = typename std::remove_reference_t<decltype(field.asset)>::element_type;
    if (!j.is_string()) return WrongType(path, "a string", j);
    field.path = j.get<std::string>();
    auto asset = Resources::Load<T>(field.path);
    if (!asset.ok()) return MemberError(path, asset.error().message);
    field.asset = asset.value();
    return {};
  } else if constexpr (IsRefList<F>::value) {
    if (!j.is_array()) return WrongType(path, "an array", j);
    F list(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      auto status = ReadTemplateValue(j[i], list[i], path + "[" + std::to_string(i) + "]", scope);
      if (!status.ok()) return status;
    }
    field = std::move(list);
    return {};
  } else if constexpr (std::is_same_v<F, Color>) {
    if (j.is_string()) {
      auto parsed = Color::TryParseHtml(j.get<std::string>());
      if (!parsed) return MemberError(path, "\"" + j.get<std::string>() + "\" is not a colour");
      field = *parsed;
      return {};
    }
    auto known = CheckMembers<F>(j, path);
    if (!known.ok()) return known;
    return ReadValue(j, field, path);
  } else {
    auto known = CheckMembers<F>(j, path);
    if (!known.ok()) return known;
    return ReadValue(j, field, path);
  }
}

struct TemplateFieldReader {
  const Json* object;
  const std::string* prefix;
  const TemplateScope* scope;
  std::vector<std::string> names;
  Result<void> status;

  template <class F>
  void operator()(const char* name, F& field) {
    names.emplace_back(name);
    if (!status.ok()) return;
    auto it = object->find(name);
    if (it == object->end() || it->is_null()) return;
    status = ReadTemplateValue(*it, field, *prefix + "." + name, *scope);
  }
};

}  // namespace detail

struct ComponentType {
  std::string name;
  std::function<Component*(Object&)> add;
  std::function<std::unique_ptr<Component>()> make;  // a detached one, for checks while loading
  // Reads the template's fields into the component; `member` prefixes errors.
  std::function<Result<void>(Component&, const Json&, const std::string& member, const detail::TemplateScope&)> read;
};

class ComponentTypes {
 public:
  // A second registration of a name replaces the first.
  template <class T>
  static void Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                  "a template component is a default-constructible Component");
    ComponentType type;
    type.name = name;
    type.add = [](Object& o) -> Component* { return o.AddComponent<T>(); };
    type.make = [] { return std::unique_ptr<Component>(new T()); };
    type.read = [](Component& c, const Json& j, const std::string& member,
                   const detail::TemplateScope& scope) -> Result<void> {
      if constexpr (requires(T& t, detail::FieldProbe& p) { T::Fields(t, p); }) {
        detail::TemplateFieldReader reader{&j, &member, &scope, {}, {}};
        T::Fields(static_cast<T&>(c), reader);
        if (!reader.status.ok()) return reader.status;
        for (auto it = j.begin(); it != j.end(); ++it) {
          if (it.key() == "type") continue;
          if (std::find(reader.names.begin(), reader.names.end(), it.key()) == reader.names.end())
            return detail::MemberError(member + "." + it.key(), "unknown field");
        }
      } else {
        for (auto it = j.begin(); it != j.end(); ++it)
          if (it.key() != "type") return detail::MemberError(member + "." + it.key(), "unknown field");
      }
      return {};
    };
    Add(std::move(type));
  }

  // Nullptr for an unknown name.
  static const ComponentType* Find(std::string_view name);

 private:
  static void Add(ComponentType type);
};

// A copy whose root carries T: that component (nullptr without one).
template <class T>
T* Instantiate(const ObjectTemplate& original, Object* parent = nullptr) {
  Object* copy = Instantiate(original, parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace engine
