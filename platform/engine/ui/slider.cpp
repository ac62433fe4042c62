/*
 * Maps a pointer position to a value and the value back to anchors. A press or drag becomes a
 * fraction along the area, then a value through SetNormalizedValue, and Set clamps, stores, shows
 * and notifies. FromPointer and Show must agree on the axis and the reversal, or the handle would
 * leave the pointer.
 */
#include "platform/engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

// std::clamp needs its bounds in order, so they are sorted first and a minimum above the maximum
// still works.
float Slider::Clamp(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

// Clamps on reading too, because Fields hands the visitor value_ directly, past Set.
float Slider::value() const { return min_ == max_ ? min_ : Clamp(value_); }

void Slider::SetMinValue(float v) {
  min_ = v;
  // Notifies only if the new limit moves the value: raising the minimum to 2 turns a stored 1 into
  // 2.
  Set(value_, true);
  Show();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  Show();
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

// Also holds for an inverted range: from 10 to 0, the value 4 gives (4 - 10) / (0 - 10) = 0.6. The
// test above the division keeps a zero range from dividing by zero.
float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return (value() - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

// Compares after clamping, so dragging on past an end raises no more events. Value and visuals are
// updated before listeners run.
void Slider::Set(float v, bool notify) {
  float next = Clamp(v);
  if (next == value_) {
    Show();
    return;
  }
  value_ = next;
  Show();
  if (notify) onValueChanged.Invoke(value());
}

void Slider::Show() {
  const float n = normalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // Replaces only the coordinate along the sliding axis; the other keeps its anchor.
  auto axis = [&](Vector2 v, float x) {
    (vertical ? v.y : v.x) = x;
    return v;
  };
  if (fillRect) {
    Vector2 lo = fillRect->anchorMin(), hi = fillRect->anchorMax();
    if (reversed) {
      // With n = 0.3 the reversed fill spans 0.7 to 1 and the handle sits at 0.7.
      fillRect->SetAnchors(axis(lo, 1 - n), axis(hi, 1));
    } else {
      fillRect->SetAnchors(axis(lo, 0), axis(hi, n));
    }
  }
  if (handleRect) {
    float at = reversed ? 1 - n : n;
    handleRect->SetAnchors(axis(handleRect->anchorMin(), at), axis(handleRect->anchorMax(), at));
  }
}

void Slider::FromPointer(Vector2 screen) {
  RectTransform* target = area;
  if (!target && handleRect && handleRect->object().parent())
    target = handleRect->object().parent()->GetComponent<RectTransform>();
  if (!target) target = GetComponent<RectTransform>();
  if (!target) return;
  auto local = target->ScreenPointToLocal(screen);
  if (!local) return;
  Rect r = target->rect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  Vector2 n = r.NormalizedPosition(*local);
  float t = vertical ? n.y : n.x;
  // Mirrors the fraction to match Show: right to left, a press at 0.3 gives 0.7.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // The base method returns nothing when it ignores a press, so the check is repeated here.
  if (!IsInteractable()) return;
  FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable() || !IsActiveAndEnabled()) return;
  FromPointer(e.position);
}

}  // namespace engine
