/*
 * Builds tweens that drive an Object's position, scale or rotation through getter and setter
 * lambdas. Plain moves go through To with an end value, while punches and shakes add an offset to
 * a start value captured when they begin and finish on that value. State needed across frames
 * lives in shared pointers held by the lambdas, since a tween outlives the call that made it.
 * Object tweens are bound to their object, which ends them with it and lets the Kill functions
 * find them.
 */
#include "platform/engine/tweens.h"

#include <algorithm>
#include <vector>

#include "platform/engine/mathf.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// Returns a reference into `v`, so one helper serves both reading and writing; the vector must
// outlive the use of the result.
float& Part(Vector3& v, Axis axis) { return axis == Axis::X ? v.x : (axis == Axis::Y ? v.y : v.z); }

template <class T>
Tween OnObject(Object* object, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  // Binding the target is what makes the raw object pointers in the lambdas usable: once the
  // object is being destroyed, the tween stops calling them.
  return Tweens::To<T>(std::move(get), std::move(set), to, duration).SetTarget(object);
}

// One coordinate of a vector the object reads and sets, the others kept.
Tween OneAxis(Object* o, Axis axis, float to, float d, Vector3 (Object::*get)() const, void (Object::*set)(Vector3)) {
  // The getter's lambda deduces a plain float from Part, so it returns a copy and not a reference
  // to its local vector.
  return OnObject<float>(
      o, [o, axis, get] { Vector3 v = (o->*get)(); return Part(v, axis); },
      [o, axis, get, set](float value) {
        // The vector is read again on each write, so tweens on different axes of one object can
        // run together without undoing each other.
        Vector3 v = (o->*get)();
        Part(v, axis) = value;
        (o->*set)(v);
      },
      to, d);
}

// An offset about a start value captured when the tween starts; `offset`
// gives the offset at progress t and must be zero at t = 1.
Tween Around(Object* object, std::function<Vector3()> get, std::function<void(Vector3)> set,
             std::function<void()> prepare, std::function<Vector3(float)> offset, float duration) {
  // The start is written by `capture` and read by `apply`, so both lambdas share it on the heap.
  auto start = std::make_shared<Vector3>();
  auto core = std::make_shared<detail::TweenCore>();
  core->duration = duration > 0 ? duration : 0;
  core->ease = Ease::Linear;
  // Runs once per tween, not per restart, so a restarted shake goes back to the same start and
  // repeats the same path.
  core->capture = [start, get, prepare] {
    *start = get();
    if (prepare) prepare();
  };
  core->apply = [start, set, offset](float t, bool snap) {
    // At the end the captured start itself is written, so no rounding is left behind. An ease that
    // overshoots 1 also rests there instead of asking for an offset beyond the end.
    Vector3 v = t >= 1 ? *start : *start + offset(t);
    set(snap ? detail::SnapValue(v) : v);
  };
  detail::Runner().Add(core);
  return Tween(core).SetTarget(object);
}

// The shake's path: n points after the start, the last one the start itself.
std::vector<Vector3> ShakePath(Vector3 strength, int n, float randomness) {
  std::vector<Vector3> points;
  Vector3 direction = Random::onUnitSphere();
  // The axis is perpendicular to the first direction, so turning about it keeps the shake in one
  // plane. Parallel vectors give a zero cross product, hence the second try with up, and forward
  // for when the direction is itself along up.
  Vector3 axis = Vector3::Cross(direction, Random::onUnitSphere()).normalized();
  if (axis == Vector3{}) axis = Vector3::Cross(direction, Vector3::up()).normalized();
  if (axis == Vector3{}) axis = Vector3::forward();
  for (int i = 0; i < n; ++i) {
    // The final point is a zero offset, which brings the shake back to its start.
    if (i == n - 1) {
      points.push_back({});
      break;
    }
    // The strength falls in even steps: with n = 5 the points get 1, 0.8, 0.6 and 0.4, then the
    // zero point.
    float fade = 1.0f - static_cast<float>(i) / static_cast<float>(n);
    points.push_back(Vector3::Scale(direction, strength) * fade);
    // Half a turn throws the next point to the opposite side, and randomness bends it: 90 gives
    // turns from 90 to 270 degrees.
    float turn = 180.0f + Random::Range(-randomness, randomness);
    direction = (Quaternion::AngleAxis(turn, axis) * direction).normalized();
  }
  return points;
}

Tween Shake(Object* object, std::function<Vector3()> get, std::function<void(Vector3)> set, float duration,
            Vector3 strength, int vibrato, float randomness) {
  // Vibrato counts points per second: 10 over 0.5 s gives 5. At least 2 are needed, as a single
  // point would be the zero one and nothing would move.
  int n = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  auto path = std::make_shared<std::vector<Vector3>>();
  auto prepare = [path, strength, n, randomness] { *path = ShakePath(strength, n, randomness); };
  auto offset = [path, n](float t) {
    if (path->empty()) return Vector3{};
    float at = t * static_cast<float>(n);
    // Progress 1 would index one past the last point, hence the min. With n = 5, t = 0.5 gives at
    // = 2.5: halfway from path[1] to path[2]. Step 0 starts from the zero offset, which is not
    // stored in the path.
    int step = std::min(n - 1, static_cast<int>(at));
    Vector3 from = step == 0 ? Vector3{} : (*path)[static_cast<std::size_t>(step - 1)];
    return Vector3::LerpUnclamped(from, (*path)[static_cast<std::size_t>(step)], at - static_cast<float>(step));
  };
  return Around(object, std::move(get), std::move(set), prepare, offset, duration);
}

}  // namespace

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> on_value) {
  // The start is a constant, so unlike the object tweens, nothing that changes during a delay
  // affects it.
  return To<float>([from] { return from; }, std::move(on_value), to, duration);
}

Tween Tweens::Move(Object* o, Vector3 to, float d) {
  return OnObject<Vector3>(o, [o] { return o->position(); }, [o](Vector3 v) { o->SetPosition(v); }, to, d);
}

Tween Tweens::LocalMove(Object* o, Vector3 to, float d) {
  return OnObject<Vector3>(o, [o] { return o->localPosition(); }, [o](Vector3 v) { o->SetLocalPosition(v); }, to, d);
}

Tween Tweens::LocalMoveAxis(Object* o, Axis axis, float to, float d) {
  return OneAxis(o, axis, to, d, &Object::localPosition, &Object::SetLocalPosition);
}

Tween Tweens::Scale(Object* o, Vector3 to, float d) {
  return OnObject<Vector3>(o, [o] { return o->localScale(); }, [o](Vector3 v) { o->SetLocalScale(v); }, to, d);
}

Tween Tweens::ScaleAxis(Object* o, Axis axis, float to, float d) {
  return OneAxis(o, axis, to, d, &Object::localScale, &Object::SetLocalScale);
}

namespace {

// Tweens a plain number from 0 to 1 and uses it to blend two rotations. The getter has a second
// job: it stores the starting rotation when the tween begins, and the setter depends on that
// having happened. The unclamped blend lets eases such as OutBack turn past the goal and return.
Tween TurnTo(Object* o, Quaternion to, float d, bool world) {
  auto from = std::make_shared<Quaternion>();
  return OnObject<float>(
      o, [o, from, world] { *from = world ? o->rotation() : o->localRotation(); return 0.0f; },
      [o, from, to, world](float t) {
        Quaternion q = Quaternion::SlerpUnclamped(*from, to, t);
        if (world) {
          o->SetRotation(q);
        } else {
          o->SetLocalRotation(q);
        }
      },
      1.0f, d);
}

}  // namespace

Tween Tweens::Rotate(Object* o, Vector3 euler_to, float d) { return TurnTo(o, Quaternion::Euler(euler_to), d, true); }

Tween Tweens::LocalRotate(Object* o, Vector3 euler_to, float d) {
  return TurnTo(o, Quaternion::Euler(euler_to), d, false);
}

Tween Tweens::LocalRotateAxis(Object* o, Axis axis, float degrees, float d) {
  // All three angles are kept from the start and written back each time, so changes made meanwhile
  // to the other two are overwritten. They are not re-read as in OneAxis because angles read back
  // from a rotation can come out as a different, equivalent triple.
  auto euler = std::make_shared<Vector3>();
  return OnObject<float>(
      o, [o, euler, axis] { *euler = o->localEulerAngles(); return Part(*euler, axis); },
      [o, euler, axis](float v) {
        Vector3 e = *euler;
        Part(e, axis) = v;
        o->SetLocalRotation(Quaternion::Euler(e));
      },
      degrees, d);
}

Vector3 Tweens::PunchOffset(Vector3 punch, float duration, int vibrato, float elasticity, float t) {
  // The number of half waves, at least one. Being whole, it makes the wave itself reach zero at t
  // = 1.
  float k = std::max(1.0f, std::round(2.0f * static_cast<float>(vibrato) * duration));
  float wave = std::sin(Mathf::PI * k * t);
  // Scales the swings to the far side of the start: 0 removes them, 1 keeps them in full. With k =
  // 5 and t = 0.3 the sine is -1, so the offset is -0.7 * elasticity times the punch.
  if (wave < 0) wave *= elasticity;
  return punch * ((1 - t) * wave);
}

namespace {

// A vector the object reads and sets: its local position, scale or Euler angles.
struct Channel {
  // Getter and setter must belong to the same property: the offset is added to what `get` returned
  // and handed to `set`.
  Vector3 (Object::*get)() const;
  void (Object::*set)(Vector3);
};
constexpr Channel kPosition{&Object::localPosition, &Object::SetLocalPosition};
constexpr Channel kScale{&Object::localScale, &Object::SetLocalScale};
// Offsets on this channel are added to the Euler angles one by one, so a punch or strength here is
// in degrees.
constexpr Channel kEuler{&Object::localEulerAngles, &Object::SetLocalEulerAngles};

// The duration is passed twice: it sets the tween's length, and PunchOffset needs it to work out
// how many swings fit. Nothing is random, so there is no prepare step.
Tween Punch(Object* o, Channel c, Vector3 punch, float d, int vibrato, float elasticity) {
  return Around(
      o, [o, c] { return (o->*c.get)(); }, [o, c](Vector3 v) { (o->*c.set)(v); }, nullptr,
      [=](float t) { return Tweens::PunchOffset(punch, d, vibrato, elasticity, t); }, d);
}

Tween ShakeChannel(Object* o, Channel c, float d, Vector3 strength, int vibrato, float randomness) {
  return Shake(
      o, [o, c] { return (o->*c.get)(); }, [o, c](Vector3 v) { (o->*c.set)(v); }, d, strength, vibrato, randomness);
}

}  // namespace

Tween Tweens::PunchPosition(Object* o, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(o, kPosition, punch, d, vibrato, elasticity);
}

Tween Tweens::PunchScale(Object* o, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(o, kScale, punch, d, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Object* o, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(o, kEuler, punch, d, vibrato, elasticity);
}

// Shakes take the duration before the strength, while punches take the vector first.
Tween Tweens::ShakePosition(Object* o, float d, Vector3 strength, int vibrato, float randomness) {
  return ShakeChannel(o, kPosition, d, strength, vibrato, randomness);
}

Tween Tweens::ShakeScale(Object* o, float d, Vector3 strength, int vibrato, float randomness) {
  return ShakeChannel(o, kScale, d, strength, vibrato, randomness);
}

Tween Tweens::ShakeRotation(Object* o, float d, Vector3 strength, int vibrato, float randomness) {
  return ShakeChannel(o, kEuler, d, strength, vibrato, randomness);
}

namespace {

int KillTarget(const Liveness* life, bool complete) {
  // Without the null check, a null life would match every tween that has no target and kill those.
  // The second check is there because Runner() throws without an engine, while killing nothing is
  // a valid answer.
  if (!life || !detail::World::current) return 0;
  return detail::Runner().KillWhere([life](const detail::TweenCore& c) { return c.target.get() == life; }, complete);
}

}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
  return KillTarget(target ? target->liveness().get() : nullptr, complete);
}

int Tweens::Kill(const Component* target, bool complete) {
  return KillTarget(target ? target->liveness().get() : nullptr, complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
  if (!detail::World::current) return 0;
  // The view is used by KillWhere before this returns, so the caller's string needs to live no
  // longer than the call.
  return detail::Runner().KillWhere([id](const detail::TweenCore& c) { return c.id == id; }, complete);
}

int Tweens::KillAll(bool complete) {
  if (!detail::World::current) return 0;
  // Tweens inside a sequence are skipped and not counted; they stop because the sequence that
  // drives them is killed.
  return detail::Runner().KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

// Paused tweens count, as do finished ones kept for a restart. One killed through its handle is
// still counted until the next tick or Kill call removes it.
int Tweens::Count() { return detail::World::current ? static_cast<int>(detail::Runner().size()) : 0; }

}  // namespace engine
