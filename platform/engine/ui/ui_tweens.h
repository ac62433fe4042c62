// UiTweens: tweens of the interface's values, targeted at the component
// they change (so they stop when it is destroyed).
//
//   UiTweens::DoFade(group, 0, 0.25f).SetEase(Ease::OutCirc);
//   UiTweens::DoAnchorPosX(panel, 0, 0.4f, /*snapping=*/true);
#pragma once

#include "platform/engine/color.h"
#include "platform/engine/tween.h"
#include "platform/engine/vector.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

struct UiTweens {
  static Tween DoFade(CanvasGroup* group, float to, float duration);
  // The graphic's colour alpha.
  static Tween DoFade(Graphic* graphic, float to, float duration);
  static Tween DoColor(Graphic* graphic, Color to, float duration);
  static Tween DoAnchorPos(RectTransform* rect, Vector2 to, float duration, bool snapping = false);
  static Tween DoAnchorPosX(RectTransform* rect, float to, float duration, bool snapping = false);
  static Tween DoAnchorPosY(RectTransform* rect, float to, float duration, bool snapping = false);
  static Tween DoSizeDelta(RectTransform* rect, Vector2 to, float duration, bool snapping = false);
  static Tween DoAnchorMax(RectTransform* rect, Vector2 to, float duration);
  static Tween DoAnchorMin(RectTransform* rect, Vector2 to, float duration);
};

// Registers the interface's component types for object templates and its
// animatable values for clips: "alpha" (the object's CanvasGroup),
// "color.r|g|b|a" (its Graphic), "anchoredPosition.x|y", "sizeDelta.x|y",
// "anchorMin.x|y" and "anchorMax.x|y" (its RectTransform). Safe to call again.
void RegisterUiTypes();

}  // namespace engine
