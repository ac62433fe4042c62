// SliderPad: a horizontal slider whose handle glides toward the finger at
// slidingSpeed (shaped by the curve over the distance left), never past
// it. Its config's Value is where the handle sits along the track, 0 at
// the left end and 1 at the right (0 for a track of no width).
//
// Disabling, focus changes and pauses reset it: the target goes back to the
// track's centre and it stops being active.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/template_refs.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_handlers.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/vector.h"
#include "presentation/controls/slider_pad_config.h"

namespace ts {

class SliderPad : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
 public:
  engine::AssetPath<SliderPadConfig> config;
  engine::ComponentRef<engine::RectTransform> backing, handler;

  SliderPadConfig& settings() const { return *config.asset; }
  // The handle's step toward `target` (local x) this frame: at most |d|.
  static float Step(const SliderPadConfig& c, float handleX, float target, float dt);
  // The value of a handle place on a track of half-width `halfWidth`.
  static float ValueOf(float handleX, float halfWidth);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("config", self.config);
    v("backing", self.backing);
    v("handler", self.handler);
  }

 protected:
  void Awake() override;
  void OnEnable() override { Reset(); }
  void OnDisable() override { Reset(); }
  void OnApplicationFocus(bool) override { Reset(); }
  void OnApplicationPause(bool) override { Reset(); }
  void Update() override { Tick(); }

 private:
  void Reset();
  void Tick();
  void Look();

  engine::Image* backingImage_ = nullptr;
  engine::Image* handlerImage_ = nullptr;
  engine::CanvasGroup* group_ = nullptr;
  engine::Vector2 pointerPos_;
  float sliderHalfWidth_ = 0;
};

}  // namespace ts
