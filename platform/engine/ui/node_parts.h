// NodeParts: the interface components of one node, found once and kept
// until any object's set of components changes (Object::componentsVersion),
// so the layout, the draw list and the hit tests do not search for them.
// Whether each is enabled is still read live.
#pragma once

#include <vector>

namespace engine {

class RatioLock;
class CanvasGroup;
class Component;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Object;
class RectMask2D;

struct NodeParts {
  std::vector<CanvasGroup*> groups;
  std::vector<Graphic*> graphics;
  std::vector<Component*> filters;  // components that are RaycastFilters
  LayoutGroup* layout = nullptr;
  LayoutElement* element = nullptr;
  ContentSizeFitter* sizeFitter = nullptr;
  RatioLock* ratioLock = nullptr;
  RectMask2D* mask = nullptr;

  void Find(const Object& object);
};

}  // namespace engine
