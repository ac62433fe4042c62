/*
 * Connects interface components to the animation systems in two ways. The tween shortcuts wrap a
 * component's getter and setter in a pair of functions and pass them to one helper that builds the
 * tween. The registration function instead publishes component types and named float setters,
 * which look their component up on the given object at each call. In both, a value that is part of
 * a larger one is changed by reading the whole, replacing the part and writing the whole back.
 */
#include "platform/engine/ui/ui_tweens.h"

#include "platform/engine/animated_properties.h"
#include "platform/engine/component_types.h"
#include "platform/engine/object.h"
#include "platform/engine/tweens.h"
#include "platform/engine/ui/ratio_lock.h"
#include "platform/engine/ui/box_layout_group.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/grid_layout_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_mask_2d.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_wave.h"
#include "platform/engine/ui/toggle.h"

namespace engine {

namespace {

// Callers name T explicitly because a lambda cannot be deduced as a std::function. The component
// becomes the tween's target, which ties the tween to it; the lambdas hold the same raw pointer
// and so depend on that link.
template <class T, class C>
Tween On(C* target, std::function<T()> get, std::function<void(T)> set, T to, float duration, bool snapping) {
  Tween t = Tweens::To<T>(std::move(get), std::move(set), to, duration).SetTarget(target);
  if (snapping) t.SetSnapping(true);
  return t;
}

}  // namespace

Tween UiTweens::DoFade(CanvasGroup* g, float to, float d) {
  return On<float>(g, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, d, false);
}

// The colour is read again at every step and only its alpha replaced, so red, green and blue set
// by other code during the fade are kept.
Tween UiTweens::DoFade(Graphic* g, float to, float d) {
  return On<float>(
      g, [g] { return g->color().a; },
      [g](float a) {
        Color c = g->color();
        c.a = a;
        g->SetColor(c);
      },
      to, d, false);
}

// Writes all four channels, alpha included, so running it beside a fade of the same graphic makes
// both write alpha.
Tween UiTweens::DoColor(Graphic* g, Color to, float d) {
  return On<Color>(g, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to, d, false);
}

Tween UiTweens::DoAnchorPos(RectTransform* r, Vector2 to, float d, bool snapping) {
  return On<Vector2>(r, [r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, to, d,
                     snapping);
}

// The setter takes y from the current position at each step, not from the start. An X and a Y
// tween can therefore run together, and y may be moved by hand meanwhile.
Tween UiTweens::DoAnchorPosX(RectTransform* r, float to, float d, bool snapping) {
  return On<float>(
      r, [r] { return r->anchoredPosition().x; },
      [r](float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, to, d, snapping);
}

// Mirror of the X version: x is read afresh at each step and kept.
Tween UiTweens::DoAnchorPosY(RectTransform* r, float to, float d, bool snapping) {
  return On<float>(
      r, [r] { return r->anchoredPosition().y; },
      [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, to, d, snapping);
}

Tween UiTweens::DoSizeDelta(RectTransform* r, Vector2 to, float d, bool snapping) {
  return On<Vector2>(r, [r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, to, d, snapping);
}

// Anchors take no snapping option. Snapping gives whole numbers, which would turn a move from 0 to
// 1 into a single jump.
Tween UiTweens::DoAnchorMax(RectTransform* r, Vector2 to, float d) {
  return On<Vector2>(r, [r] { return r->anchorMax(); }, [r](Vector2 v) { r->SetAnchorMax(v); }, to, d, false);
}

Tween UiTweens::DoAnchorMin(RectTransform* r, Vector2 to, float d) {
  return On<Vector2>(r, [r] { return r->anchorMin(); }, [r](Vector2 v) { r->SetAnchorMin(v); }, to, d, false);
}

namespace {

// One coordinate of a RectTransform's vector value.
void RegisterRectAxis(const std::string& name, Vector2 (RectTransform::*get)() const,
                      void (RectTransform::*set)(Vector2)) {
  // Registers two names per value, so "sizeDelta" becomes "sizeDelta.x" and "sizeDelta.y".
  for (int axis = 0; axis < 2; ++axis) {
    // The captures are copies, since the setter outlives this loop and call. An object without a
    // RectTransform is skipped silently, so a clip may name a value its object lacks.
    AnimatedProperties::Register(name + (axis == 0 ? ".x" : ".y"), [get, set, axis](Object& o, float v) {
      auto* r = o.GetComponent<RectTransform>();
      if (!r) return;
      Vector2 value = (r->*get)();
      (axis == 0 ? value.x : value.y) = v;
      (r->*set)(value);
    });
  }
}

}  // namespace

// The strings are the names object templates give in "type" and clips use for their values, so
// renaming one breaks data that refers to it. Call this before such data is used.
void RegisterUiTypes() {
  ComponentTypes::Register<RectTransform>("RectTransform");
  ComponentTypes::Register<Canvas>("Canvas");
  ComponentTypes::Register<CanvasGroup>("CanvasGroup");
  ComponentTypes::Register<Image>("Image");
  ComponentTypes::Register<RawImage>("RawImage");
  ComponentTypes::Register<Text>("Text");
  ComponentTypes::Register<TextWave>("TextWave");
  ComponentTypes::Register<LayoutElement>("LayoutElement");
  ComponentTypes::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentTypes::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentTypes::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentTypes::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentTypes::Register<RatioLock>("RatioLock");
  ComponentTypes::Register<RectMask2D>("RectMask2D");
  ComponentTypes::Register<Button>("Button");
  ComponentTypes::Register<Toggle>("Toggle");
  ComponentTypes::Register<Slider>("Slider");
  ComponentTypes::Register<ScrollRect>("ScrollRect");
  ComponentTypes::Register<InputField>("InputField");
  ComponentTypes::Register<EventSystem>("EventSystem");

  // Does nothing on an object without a CanvasGroup; a graphic's own alpha is reached through
  // "color.a" instead.
  AnimatedProperties::Register("alpha", [](Object& o, float a) {
    if (auto* g = o.GetComponent<CanvasGroup>()) g->SetAlpha(a);
  });
  static const char* kChannels[] = {"r", "g", "b", "a"};
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value, so each of the four setters keeps its own channel after the
    // loop ends.
    AnimatedProperties::Register(std::string("color.") + kChannels[i], [i](Object& o, float v) {
      auto* g = o.GetComponent<Graphic>();
      if (!g) return;
      Color c = g->color();
      // Pointers into the local copy let the index choose the channel: for "color.g", i is 1 and
      // c.g is replaced. The graphic changes only when the whole colour is set below.
      float* ch[] = {&c.r, &c.g, &c.b, &c.a};
      *ch[i] = v;
      g->SetColor(c);
    });
  }
  // These four calls add eight names, an x and a y for each value.
  RegisterRectAxis("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
  RegisterRectAxis("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  RegisterRectAxis("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  RegisterRectAxis("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
}

}  // namespace engine
