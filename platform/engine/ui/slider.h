// Slider: a value between a minimum and a maximum, set by pressing or
// dragging along the slider's rectangle (or its handle's area). The fill
// and the handle follow through their anchors. A range of zero reads the
// minimum.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler {
 public:
  Event<float> onValueChanged;
  SliderDirection direction = SliderDirection::LeftToRight;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  // Where presses map to values: the handle's parent when there is a
  // handle, else this rectangle.
  RectTransform* area = nullptr;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("interactable", self.interactable);
    v("direction", self.direction);
    v("minValue", self.min_);
    v("maxValue", self.max_);
    v("wholeNumbers", self.whole_);
    v("value", self.value_);
  }

 protected:
  void Start() override { Show(); }

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void FromPointer(Vector2 screen);
  void Show();

  float min_ = 0, max_ = 1;
  bool whole_ = false;
  float value_ = 0;
};

}  // namespace engine
