// Fields a component type lists for object templates beside plain record
// fields (see component_types.h):
//
//   ObjectRef label;               "label": "Texts/Label"   an object in the same copy
//   ComponentRef<Text> text;       "text": "Texts/Label"    its first Text
//   AssetPath<AudioClip> click;    "click": "audio/clips/click"
//   AssetPath<ObjectTemplate> row; "row": "prefabs/row"     a template to copy later
//
// Paths of objects are child names from the template's root ("" is the root
// itself) and are resolved in each copy, so every copy refers to its own.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/weak.h"

namespace engine {

class Object;

struct ObjectRef {
  std::string path;
  Weak<Object> target;

  Object* get() const { return target.get(); }
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
};

template <class T>
struct ComponentRef {
  std::string path;
  Weak<T> target;

  T* get() const { return target.get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
};

template <class T>
struct AssetPath {
  std::string path;
  std::shared_ptr<T> asset;

  T* get() const { return asset.get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return asset != nullptr; }
};

}  // namespace engine
