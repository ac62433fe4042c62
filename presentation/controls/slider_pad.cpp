/*
 * Turns touches on a track into a gliding handle and a value from 0 to 1. The pointer handlers
 * store the finger's place and the Active flag; Tick moves the handle from these, both at the
 * event and on each Update, and writes Value into the config that readers share. Look applies
 * size, tints and alpha, and runs on a press, a release or a reset.
 */
#include "presentation/controls/slider_pad.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "presentation/controls/stick_motion.h"

namespace ts {

float SliderPad::Step(const SliderPadConfig& c, float handleX, float target, float dt) {
  const float d = target - handleX;
  if (d == 0) return 0;
  const float width = c.Width;
  // A gap of 100 on a track 400 wide reads the curve at 0.25; if that gives 1, speed 1000 and dt
  // 0.05 make a step of 50. A track of no width skips the division and moves at plain speed.
  const float shaped = width > 0 ? c.slidingSpeedCurve.Evaluate(std::fabs(d) / width) : 1.0f;
  const float step = dt * c.slidingSpeed * shaped;
  // Never past the finger: a step longer than the gap would only jitter.
  return std::copysign(std::min(std::fabs(step), std::fabs(d)), d);
}

float SliderPad::ValueOf(float handleX, float halfWidth) {
  if (halfWidth <= 0) return 0;
  return std::clamp((halfWidth + handleX) / (2 * halfWidth), 0.0f, 1.0f);
}

void SliderPad::Awake() {
  // settings() dereferences the asset, so one must be in place before the lines below.
  if (!config) {
    engine::Log::Error("[SliderPad] no SliderPadConfig; the code defaults stand in", this);
    config.asset = std::make_shared<SliderPadConfig>();
  }
  if (backing) backingImage_ = backing->object().GetComponent<engine::Image>();
  if (handler) handlerImage_ = handler->object().GetComponent<engine::Image>();
  group_ = object().GetComponent<engine::CanvasGroup>();
  if (backing) backing->SetSizeDelta({settings().Width, settings().Height});
  sliderHalfWidth_ = settings().Width * 0.5f;
  Reset();
}

void SliderPad::Reset() {
  if (!config) return;
  if (backing) pointerPos_ = WorldPivot(*backing.get());
  // Cleared before Tick, so the handle stays where it is and only Value is worked out again.
  settings().Active = false;
  Tick();
  Look();
}

void SliderPad::OnPointerDown(engine::PointerEventData& e) {
  settings().Active = true;
  pointerPos_ = e.position;
  Tick();
  Look();
}

void SliderPad::OnDrag(engine::PointerEventData& e) {
  // After a reset in mid-drag, moves are ignored until the next press.
  if (!settings().Active) return;
  pointerPos_ = e.position;
  Tick();
}

void SliderPad::OnPointerUp(engine::PointerEventData& e) {
  pointerPos_ = e.position;
  // Ticks while still active, so the release position gets one last step.
  Tick();
  settings().Active = false;
  Look();
}

void SliderPad::Tick() {
  if (!handler) return;
  SliderPadConfig& c = settings();
  float x = handler->anchoredPosition().x;
  if (c.Active && backing) {
    if (auto local = backing->ScreenPointToLocal(pointerPos_)) {
      // A finger beyond the track's end pulls the handle only as far as that end.
      const float target = std::clamp(local->x, -sliderHalfWidth_, sliderHalfWidth_);
      x += Step(c, x, target, engine::Time::deltaTime());
      handler->SetAnchoredPosition({x, handler->anchoredPosition().y});
    }
  }
  c.Value = ValueOf(x, sliderHalfWidth_);
}

void SliderPad::Look() {
  const SliderPadConfig& c = settings();
  const bool on = c.Active;
  if (handler) {
    const float s = on ? c.HandlerSizeActive : c.HandlerSizeNormal;
    handler->object().SetLocalScale({s, s, s});
  }
  if (backingImage_) backingImage_->SetColor(on ? c.backingTintActive : c.backingTintNormal);
  if (handlerImage_) handlerImage_->SetColor(on ? c.handlerTintActive : c.handlerTintNormal);
  if (group_) group_->SetAlpha(on ? c.alphaActive : c.alphaNormal);
}

}  // namespace ts
