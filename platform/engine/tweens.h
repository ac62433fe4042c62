// Tweens: the ways to make a tween, and to stop tweens by target or id.
//
//   Tweens::LocalMoveX(line, 0, 0.4f).SetEase(Ease::OutBack);
//   Tweens::Float(0, 1, 0.1f, [group](float a) { group->alpha = a; }).SetTarget(group);
//
// Shortcuts on an object take it as their target. Punch: the value swings
// about its start as v * (1 - t) * sin(pi * k * t), k = max(1, round(2 *
// vibrato * duration)), the lobes against v scaled by `elasticity`. Shake:
// max(2, round(vibrato * duration)) equal steps, each turned 180 degrees plus
// or minus `randomness` from the last and faded by 1 - i / n, drawn from the
// client's Random. Both end exactly at the start value.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/color.h"
#include "platform/engine/sequence.h"
#include "platform/engine/tween.h"
#include "platform/engine/vector.h"

namespace engine {

class Object;
class Component;

namespace detail {
inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 LerpValue(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
inline Vector3 LerpValue(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color LerpValue(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
inline float SnapValue(float v) { return std::round(v); }
inline Vector2 SnapValue(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 SnapValue(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color SnapValue(Color v) { return v; }
}  // namespace detail

enum class Axis { X, Y, Z };

struct Tweens {
  // From get() (read when the tween starts) to `to`, through set.
  template <class T>
  static Tween To(std::function<T()> get, std::function<void(T)> set, T to, float duration) {
    struct Span {
      T from{}, to{};
    };
    auto span = std::make_shared<Span>();
    span->to = to;
    auto core = std::make_shared<detail::TweenCore>();
    core->duration = duration > 0 ? duration : 0;
    core->capture = [span, get] { span->from = get(); };
    core->apply = [span, set](float p, bool snap) {
      T v = detail::LerpValue(span->from, span->to, p);
      set(snap ? detail::SnapValue(v) : v);
    };
    detail::Runner().Add(core);
    return Tween(core);
  }

  // A float from `from` to `to`, handed to on_value every frame.
  static Tween Float(float from, float to, float duration, std::function<void(float)> on_value);

  static Tween Move(Object* object, Vector3 to, float duration);
  static Tween LocalMove(Object* object, Vector3 to, float duration);
  static Tween LocalMoveAxis(Object* object, Axis axis, float to, float duration);
  static Tween LocalMoveX(Object* o, float to, float d) { return LocalMoveAxis(o, Axis::X, to, d); }
  static Tween LocalMoveY(Object* o, float to, float d) { return LocalMoveAxis(o, Axis::Y, to, d); }
  static Tween LocalMoveZ(Object* o, float to, float d) { return LocalMoveAxis(o, Axis::Z, to, d); }
  static Tween Scale(Object* object, Vector3 to, float duration);
  static Tween Scale(Object* object, float to, float duration) { return Scale(object, Vector3{to, to, to}, duration); }
  static Tween ScaleAxis(Object* object, Axis axis, float to, float duration);
  // The shorter turn to the world rotation with these Euler angles.
  static Tween Rotate(Object* object, Vector3 euler_to, float duration);
  static Tween LocalRotate(Object* object, Vector3 euler_to, float duration);
  // One local Euler angle to `degrees`, the others kept; any turn, even past 180.
  static Tween LocalRotateAxis(Object* object, Axis axis, float degrees, float duration);

  static Tween PunchPosition(Object* object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchScale(Object* object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchRotation(Object* object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween ShakePosition(Object* object, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90);
  static Tween ShakeScale(Object* object, float duration, Vector3 strength, int vibrato = 10, float randomness = 90);
  static Tween ShakeRotation(Object* object, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90);

  // The offset of a punch at progress t (0..1).
  static Vector3 PunchOffset(Vector3 punch, float duration, int vibrato, float elasticity, float t);

  // Kill the live tweens and sequences of a target or with an id (completing
  // them first when asked); return how many.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const Component* target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  // Live tweens and sequences, for tools and tests.
  static int Count();
};

}  // namespace engine
