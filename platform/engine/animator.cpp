/*
 * Plays a controller's states: TickAnimators calls Advance, which moves clip time through Step,
 * fires the events passed, may start a transition and then writes the pose. These steps share two
 * playing slots: current_ is the state shown, while next_ counts only when fading_ is set and
 * takes over once the fade ends. Play, CrossFade and transitions meet in Switch, which fills one
 * of the slots through Enter. States, clips and bound_ share one index, as do parameters and
 * values_, so SetController replaces them together.
 */
#include "platform/engine/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animated_properties.h"
#include "platform/engine/animation_events.h"
#include "platform/engine/log.h"
#include "platform/engine/mathf.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// One clip's events may fire at most this often in one update (a tiny
// looping clip under a huge frame must not stall the frame).
constexpr int kMaxEventsPerUpdate = 10000;

// Trims the six decimals of std::to_string: 0.5 goes from "0.500000" to "0.5", and 2 from
// "2.000000" through "2." to "2".
std::string ToText(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

// The product wraps modulo 2^32 and the result may be negative as an int, so no hash value can
// stand for "none". Reading bytes as unsigned char gives non-ASCII names the same hash whether or
// not char is signed.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

Result<void> Animator::SetController(std::string_view path) {
  auto loaded = Resources::Load<AnimatorController>(path);
  if (!loaded.ok()) return loaded.error();
  auto checked = SetController(std::shared_ptr<const AnimatorController>(loaded.value()));
  if (!checked.ok()) {
    return Error{Resources::root() + "/" + std::string(path) + ".json: " + checked.error().message};
  }
  return {};
}

Result<void> Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (!controller) return Error{"no controller"};
  // Built aside and moved in only after the last track has found its target, so a failure leaves
  // the old controller and bindings in use.
  std::vector<std::vector<Bound>> bound(controller->states.size());
  for (std::size_t s = 0; s < controller->states.size(); ++s) {
    const AnimationClip& clip = *controller->clips[s];
    for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
      const AnimationTrack& track = clip.tracks[t];
      Object* target = track.path.empty() ? &object() : object().Find(track.path);
      if (!target) {
        return Error{"member \"states[" + std::to_string(s) + "].clip\": clip " + controller->states[s].clip +
                     ", member \"tracks[" + std::to_string(t) + "].path\": no child \"" + track.path + "\" under " +
                     object().name()};
      }
      // The curve pointer refers into the clip, so it is good only while controller_ keeps that
      // clip; bound_ must never outlive a change of controller_.
      bound[s].push_back({Weak<Object>(target), AnimatedProperties::Id(track.property), &track.curve});
    }
  }
  controller_ = std::move(controller);
  bound_ = std::move(bound);
  values_.assign(controller_->parameters.size(), 0);
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters[i].defaultValue;
  // A fade under way is dropped, because next_ holds an index into the former controller's states.
  fading_ = false;
  Enter(current_, controller_->default_state, 0);
  return {};
}

void Animator::OnEnable() {
  if (detail::World::current) detail::World::current->animators.push_back(this);
}

void Animator::OnDisable() {
  if (detail::World::current) std::erase(detail::World::current->animators, this);
}

// Removing twice does no harm: std::erase finds nothing the second time.
void Animator::OnDestroy() { OnDisable(); }

void Animator::Note(std::string line) {
  if (recording_) recorded_.push_back(std::move(line));
}

// The whole message is the key, so one name can still warn once for each different kind of
// problem.
void Animator::WarnOnce(const std::string& what) {
  if (warned_.insert(what).second) Log::Warning("[Animator] " + what + " on " + name(), this);
}

// Only the hash is matched; the name serves the warnings, and callers that have just a hash pass
// it empty. Returns -1 after warning, which Switch ignores.
int Animator::FindState(std::string_view name, int hash) {
  if (!controller_) {
    WarnOnce("No controller to play " + (name.empty() ? std::to_string(hash) : std::string(name)));
    return -1;
  }
  for (std::size_t i = 0; i < controller_->states.size(); ++i)
    if (StringToHash(controller_->states[i].name) == hash) return static_cast<int>(i);
  WarnOnce("Unknown state " + (name.empty() ? std::to_string(hash) : "\"" + std::string(name) + "\""));
  return -1;
}

// Matches by hash like FindState, then requires the type asked for. On -1 the setters leave
// values_ alone and the getters read 0.
int Animator::FindParameter(std::string_view name, int hash, AnimatorParameterType want) {
  std::string label = name.empty() ? std::to_string(hash) : "\"" + std::string(name) + "\"";
  if (!controller_) {
    WarnOnce("Unknown parameter " + label);
    return -1;
  }
  for (std::size_t i = 0; i < controller_->parameters.size(); ++i) {
    if (StringToHash(controller_->parameters[i].name) != hash) continue;
    if (controller_->parameter_types[i] != want) {
      WarnOnce("Parameter " + label + " is of another type");
      return -1;
    }
    return static_cast<int>(i);
  }
  WarnOnce("Unknown parameter " + label);
  return -1;
}

float Animator::StateSpeed(int state) const {
  const auto& speed = controller_->states[static_cast<std::size_t>(state)].speed;
  return speed ? *speed : 1.0f;
}

// Turns clip lengths into seconds within the clip. On a 2 s clip, 1.25 gives 2.5 s, which becomes
// 0.5 when looping and 2 when not; -0.25 gives -0.5 s, which becomes 1.5 or 0. The fresh flag lets
// the first Step fire an event lying exactly at the start time.
void Animator::Enter(Playing& p, int state, float normalized) {
  const AnimationClip& clip = *controller_->clips[static_cast<std::size_t>(state)];
  float t = normalized * clip.length;
  if (clip.loop) {
    t = std::fmod(t, clip.length);
    if (t < 0) t += clip.length;
  } else {
    t = std::clamp(t, 0.0f, clip.length);
  }
  p = Playing{state, t, true};
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Note("Play " + std::string(state) + " " + ToText(normalizedTime));
  Switch(FindState(state, StringToHash(state)), layer, normalizedTime, nullptr);
}

void Animator::Play(int state_hash, int layer, float normalizedTime) {
  Note("Play #" + std::to_string(state_hash) + " " + ToText(normalizedTime));
  Switch(FindState({}, state_hash), layer, normalizedTime, nullptr);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
  Note("CrossFade " + std::string(state) + " " + ToText(normalizedDuration));
  Switch(FindState(state, StringToHash(state)), layer, normalizedTimeOffset, &normalizedDuration);
}

void Animator::CrossFade(int state_hash, float normalizedDuration, int layer, float normalizedTimeOffset) {
  Note("CrossFade #" + std::to_string(state_hash) + " " + ToText(normalizedDuration));
  Switch(FindState({}, state_hash), layer, normalizedTimeOffset, &normalizedDuration);
}

// A null fade replaces current_ at once. Otherwise the fade lasts a share of the target clip's
// length: 0.25 of a 2 s clip is 0.5 s. A fade of 0 still goes through next_ and ends in the next
// Advance that runs.
void Animator::Switch(int state, int layer, float normalized, const float* fade) {
  if (state < 0 || layer != 0) return;
  if (!fade) {
    fading_ = false;
    Enter(current_, state, normalized);
    return;
  }
  // Starting a fade during another one replaces next_ and restarts the weight at 0; current_ stays
  // the state blended from.
  Enter(next_, state, normalized);
  fade_length_ = std::max(0.0f, *fade) * controller_->clips[static_cast<std::size_t>(state)]->length;
  fade_elapsed_ = 0;
  fading_ = true;
}

// Makes the by-name and by-hash setter and getter for one parameter kind. Values of all kinds live
// in values_ as floats: Store converts on the way in and Load on the way out. The arguments are
// pasted as text, so Load must read the local `raw`, and Store the parameter `value`.
#define ENGINE_PARAMETER_CALLS(Name, Type, Kind, Load, Store, Note_)                                   \
  void Animator::Set##Name(std::string_view name, Type value) {                                        \
    Note_;                                                                                             \
    int i = FindParameter(name, StringToHash(name), AnimatorParameterType::Kind);                      \
    if (i >= 0) values_[static_cast<std::size_t>(i)] = Store;                                          \
  }                                                                                                    \
  void Animator::Set##Name(int hash, Type value) {                                                     \
    int i = FindParameter({}, hash, AnimatorParameterType::Kind);                                      \
    if (i >= 0) values_[static_cast<std::size_t>(i)] = Store;                                          \
  }                                                                                                    \
  Type Animator::Get##Name(std::string_view name) {                                                    \
    int i = FindParameter(name, StringToHash(name), AnimatorParameterType::Kind);                      \
    float raw = i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;                                  \
    return Load;                                                                                       \
  }                                                                                                    \
  Type Animator::Get##Name(int hash) {                                                                 \
    int i = FindParameter({}, hash, AnimatorParameterType::Kind);                                      \
    float raw = i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;                                  \
    return Load;                                                                                       \
  }

ENGINE_PARAMETER_CALLS(Float, float, Float, raw, value, Note("SetFloat " + std::string(name) + " " + ToText(value)))
ENGINE_PARAMETER_CALLS(Integer, int, Int, static_cast<int>(raw), static_cast<float>(value),
                       Note("SetInteger " + std::string(name) + " " + std::to_string(value)))
ENGINE_PARAMETER_CALLS(Bool, bool, Bool, raw != 0, value ? 1.0f : 0.0f,
                       Note("SetBool " + std::string(name) + " " + (value ? "true" : "false")))
#undef ENGINE_PARAMETER_CALLS

void Animator::SetTrigger(std::string_view name) {
  Note("SetTrigger " + std::string(name));
  int i = FindParameter(name, StringToHash(name), AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::SetTrigger(int hash) {
  int i = FindParameter({}, hash, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  int i = FindParameter(name, StringToHash(name), AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

void Animator::ResetTrigger(int hash) {
  int i = FindParameter({}, hash, AnimatorParameterType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

// Time is not wrapped here: 5 s into a 2 s loop reports 2.5. The speed is the state's own, without
// the animator's speed_. With nothing playing, the defaults come back, and the layer is ignored.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!controller_ || current_.state < 0) return info;
  const auto& state = controller_->states[static_cast<std::size_t>(current_.state)];
  const AnimationClip& clip = *controller_->clips[static_cast<std::size_t>(current_.state)];
  info.shortNameHash = StringToHash(state.name);
  info.length = clip.length;
  info.normalizedTime = current_.time / clip.length;
  info.speed = StateSpeed(current_.state);
  info.loop = clip.loop;
  return info;
}

bool Animator::IsInTransition(int) const { return fading_; }

// Maps unwrapped time to a point on the curves: 5 s into a 2 s clip samples 1 s when looping and
// the end, 2 s, when not. A loop at exactly 2 s samples 0.
float Animator::SampleTime(const Playing& p) const {
  const AnimationClip& clip = *controller_->clips[static_cast<std::size_t>(p.state)];
  if (!clip.loop) return std::min(p.time, clip.length);
  float t = std::fmod(p.time, clip.length);
  return t < 0 ? t + clip.length : t;
}

// Fires the events in (from, to], with from itself included on a state's first update. Leaving
// from out keeps an event that ended the last update from firing again. For a 1 s loop with an
// event at 0.25, going from 0.9 to 2.3 fires it at 1.25 and 2.25. Time running backwards fires
// nothing.
void Animator::Fire(const AnimationClip& clip, float from, float to, bool inclusive) {
  if (clip.events.empty() || to < from) return;
  auto due = [&](float t) { return (t > from || (inclusive && t >= from)) && t <= to; };
  int fired = 0;
  auto fire = [&](const AnimationEvent& e) {
    if (++fired > kMaxEventsPerUpdate) return false;
    if (!AnimationEvents::Dispatch(object(), e.handler)) WarnOnce("No handler for the event \"" + e.handler + "\"");
    // False ends the whole walk, since a handler may have destroyed this animator.
    return liveness()->alive && !liveness()->destroying;
  };
  if (!clip.loop) {
    to = std::min(to, clip.length);
    for (const AnimationEvent& e : clip.events)
      if (due(e.time) && !fire(e)) return;
    return;
  }
  double length = clip.length;
  auto first = static_cast<long long>(std::floor(from / length));
  auto last = static_cast<long long>(std::floor(to / length));
  // Starts one loop early because an event at the clip's end falls on the start of the next loop:
  // with length 1, the event at 1 in loop 0 is due at the moment loop 1 begins.
  for (long long k = std::max(0LL, first - 1); k <= last; ++k) {
    for (const AnimationEvent& e : clip.events) {
      // Worked out in double to stay accurate over many loops, then rounded to float like from and
      // to. The same event and loop give the same t in each update, so it cannot fall on both
      // sides of a boundary.
      auto t = static_cast<float>(e.time + static_cast<double>(k) * length);
      if (due(t) && !fire(e)) return;
    }
  }
}

// The slot is brought up to date before Fire, because a handler may call Play and refill it;
// writing the time afterwards would undo that.
void Animator::Step(Playing& p, float dt, bool fire) {
  float from = p.time;
  float to = p.time + dt;
  bool inclusive = p.fresh;
  p.fresh = false;
  p.time = to;
  if (fire) Fire(*controller_->clips[static_cast<std::size_t>(p.state)], from, to, inclusive);
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
  float v = values_[static_cast<std::size_t>(c.parameter)];
  using C = AnimatorController::Condition;
  switch (c.mode) {
    case C::Greater: return v > c.threshold;
    case C::Less: return v < c.threshold;
    // Int parameters are stored as floats, so both sides go back to int; a fraction in the
    // threshold is dropped, 2.7 counting as 2.
    case C::Equals: return static_cast<int>(v) == static_cast<int>(c.threshold);
    case C::NotEqual: return static_cast<int>(v) != static_cast<int>(c.threshold);
    case C::If: return v != 0;
    case C::IfNot: return v == 0;
  }
  return false;
}

// Takes the first transition in authored order that fits, so at most one starts per call. A
// negative `from` means any state but the target itself, which would otherwise keep restarting.
// Exit time is compared with unwrapped time: 2.5 means halfway through a loop's third pass.
void Animator::CheckTransitions() {
  const AnimationClip& clip = *controller_->clips[static_cast<std::size_t>(current_.state)];
  float normalized = current_.time / clip.length;
  for (const auto& t : controller_->resolved) {
    if (t.from >= 0 && t.from != current_.state) continue;
    if (t.from < 0 && t.to == current_.state) continue;
    if (t.exit_time && normalized < *t.exit_time) continue;
    bool all = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); });
    if (!all) continue;
    // Triggers are cleared only once the whole transition is taken; one that fails another
    // condition leaves them set for later.
    for (const auto& c : t.conditions)
      if (controller_->parameter_types[static_cast<std::size_t>(c.parameter)] == AnimatorParameterType::Trigger)
        values_[static_cast<std::size_t>(c.parameter)] = 0;  // consumed
    Switch(t.to, 0, 0, &t.duration);
    return;
  }
}

void Animator::Advance(float dt) {
  if (!controller_ || current_.state < 0 || playback_) return;
  // Negative and NaN steps become 0. Such an update still fires events due at a fresh start,
  // checks transitions and writes the pose.
  if (!(dt >= 0)) dt = 0;
  // While fading, the old state keeps moving for the blend but stays silent.
  Step(current_, dt * StateSpeed(current_.state), !fading_);
  if (fading_) {
    Step(next_, dt * StateSpeed(next_.state), true);
    // The fade runs on dt alone, without the speed of either state.
    fade_elapsed_ += dt;
    if (fade_elapsed_ >= fade_length_) {
      // next_ brings the time it has already played, so the state goes on without a jump.
      current_ = next_;
      fading_ = false;
    }
  }
  // Transitions wait until a fade is over, so a trigger set during one stays set and is looked at
  // in the update that ends it.
  if (!fading_) CheckTransitions();
  ApplyPose();
}

// Gathers one value per target and property first, blending where both states drive it, and only
// then writes to the objects. With 0.125 s of a 0.5 s fade gone, w is 0.25, so 0 blending to 8
// gives 2.
void Animator::ApplyPose() {
  struct Sample {
    Object* target;
    int property;
    float value;
  };
  std::vector<Sample> samples;
  // The length test avoids 0 / 0 when CheckTransitions has just started a fade of no length in
  // this same update.
  float w = fading_ && fade_length_ > 0 ? std::clamp(fade_elapsed_ / fade_length_, 0.0f, 1.0f) : 0.0f;
  auto collect = [&](const Playing& p, bool blend) {
    float t = SampleTime(p);
    for (const Bound& b : bound_[static_cast<std::size_t>(p.state)]) {
      Object* target = b.target.get();
      if (!target) continue;
      float v = b.curve->Evaluate(t);
      auto same = std::find_if(samples.begin(), samples.end(),
                               [&](const Sample& s) { return s.target == target && s.property == b.property; });
      // A property that only one of the two states drives is written unblended, at full value.
      if (same == samples.end()) {
        samples.push_back({target, b.property, v});
      } else if (blend) {
        // On and off cannot be mixed, so the new state's value takes over from the middle of the
        // fade.
        same->value = b.property == AnimatedProperties::kActive ? (w >= 0.5f ? v : same->value)
                                                                 : Mathf::LerpUnclamped(same->value, v, w);
      } else {
        // Within the current state, a later track on the same target and property wins.
        same->value = v;
      }
    }
  };
  collect(current_, false);
  if (fading_) collect(next_, true);

  // Transform parts of one object go on together, so three Euler tracks give one rotation.
  std::vector<Object*> done;
  for (const Sample& s : samples) {
    if (s.property >= AnimatedProperties::kBuiltinCount) {
      if (const auto* set = AnimatedProperties::SetterOf(s.property)) (*set)(*s.target, s.value);
      continue;
    }
    if (std::find(done.begin(), done.end(), s.target) != done.end()) continue;
    // The object's first built-in sample handles its other ones too, so the later ones are
    // skipped.
    done.push_back(s.target);
    Object& o = *s.target;
    // Starting from the present values keeps the axes that no track drives.
    Vector3 position = o.localPosition(), scale = o.localScale();
    Vector3 euler;
    bool moved = false, turned = false, scaled = false;
    int active = -1;
    for (const Sample& part : samples) {
      if (part.target != s.target) continue;
      switch (part.property) {
        case AnimatedProperties::kPositionX: position.x = part.value; moved = true; break;
        case AnimatedProperties::kPositionY: position.y = part.value; moved = true; break;
        case AnimatedProperties::kPositionZ: position.z = part.value; moved = true; break;
        case AnimatedProperties::kEulerX:
        case AnimatedProperties::kEulerY:
        case AnimatedProperties::kEulerZ:
          // Read once, at the first Euler track; reading again would throw away the angle an
          // earlier track has just put in.
          if (!turned) euler = o.localEulerAngles();
          turned = true;
          (part.property == AnimatedProperties::kEulerX   ? euler.x
           : part.property == AnimatedProperties::kEulerY ? euler.y
                                                          : euler.z) = part.value;
          break;
        case AnimatedProperties::kScaleX: scale.x = part.value; scaled = true; break;
        case AnimatedProperties::kScaleY: scale.y = part.value; scaled = true; break;
        case AnimatedProperties::kScaleZ: scale.z = part.value; scaled = true; break;
        case AnimatedProperties::kActive: active = part.value > 0.5f ? 1 : 0; break;
        default: break;
      }
    }
    if (moved) o.SetLocalPosition(position);
    if (turned) o.SetLocalRotation(Quaternion::Euler(euler));
    if (scaled) o.SetLocalScale(scale);
    // -1 means that no track drives it. SetActive is called only on a change, not on every update.
    if (active >= 0 && (active == 1) != o.activeSelf()) o.SetActive(active == 1);
  }
}

void detail::TickAnimators(float scaled_dt, float unscaled_dt) {
  World* w = World::current;
  if (!w || w->animators.empty()) return;
  // Walks a copy, because handlers and SetActive can enable or disable animators meanwhile. The
  // search compares pointers without following them, so it must come before the first use of a,
  // which may be gone. Animators added during the walk wait for the next tick.
  std::vector<Animator*> list = w->animators;
  for (Animator* a : list) {
    if (std::find(w->animators.begin(), w->animators.end(), a) == w->animators.end()) continue;  // gone meanwhile
    if (!a->IsActiveAndEnabled()) continue;
    a->Advance((a->unscaled() ? unscaled_dt : scaled_dt) * a->speed());
  }
}

}  // namespace engine
