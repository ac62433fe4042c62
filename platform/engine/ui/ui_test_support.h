// Helpers for tests of the interface layer: an engine, an 800 x 600 screen
// and quick ways to build a tree. Header only: not part of the library.
#pragma once

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/screen.h"

namespace engine::testing {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    Screen::SetSize(800, 600);
    Screen::SetOrientation(ScreenOrientation::Unknown);
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60);
  }

  Canvas* MakeCanvas(int sorting_order = 0, const std::string& name = "Canvas") {
    Object* o = Object::Create(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sorting_order;
    return c;
  }


 public:
  // A node of the given size at `pos` from its parent's centre (anchors and pivot centred).
  static RectTransform* Node(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
    Object* o = Object::Create(name, &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
  }

  // The same with an image that takes hits.
  static Image* Panel(Object& parent, const std::string& name, Vector2 pos, Vector2 size) {
    RectTransform* rt = Node(parent, name, pos, size);
    return rt->object().AddComponent<Image>();
  }
};

}  // namespace engine::testing
