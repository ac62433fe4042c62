/*
 * Moves the child trigger each frame to the point nearest the listener on the segment between the
 * two waypoints closest to that listener.
 */
#include "audio/sound_emitter_path.h"

#include <algorithm>

#include "audio/sound_cue_trigger.h"
#include "platform/engine/audio_listener.h"

namespace audio {

engine::Vector3 ClosestPointOnSegment(engine::Vector3 a, engine::Vector3 b, engine::Vector3 q) {
  const engine::Vector3 ab = b - a;
  const float length = ab.magnitude();
  // For a tiny segment the direction is zero, which avoids dividing by zero; s is then 0 and the
  // result is a.
  const engine::Vector3 direction = length > 1e-5f ? ab * (1.0f / length) : engine::Vector3{};
  // Distance along the segment: with a at 0, b at 10 on the x axis and q at (4, 3, 0), s is 4 and
  // the result (4, 0, 0).
  const float s = engine::Vector3::Dot(q - a, direction);
  if (s <= 0.0f) return a;
  if (s >= length) return b;
  return a + direction * s;
}

void SoundEmitterPath::Awake() {
  if (auto* listener = engine::FindObjectOfType<engine::AudioListener>()) m_listener = &listener->object();
  m_trigger = object().GetComponentInChildren<SoundCueTrigger>();
  // A copy, because Update reorders it. Later changes to Waypoints are not picked up.
  m_sortedWaypoints = Waypoints;
}

void SoundEmitterPath::Update() {
  engine::Object* listener = m_listener.get();
  SoundCueTrigger* trigger = m_trigger.get();
  if (m_sortedWaypoints.empty() || listener == nullptr || trigger == nullptr) return;
  const engine::Vector3 q = listener->position();
  if (m_sortedWaypoints.size() == 1) {
    trigger->object().SetPosition(m_sortedWaypoints.front());
    return;
  }
  std::stable_sort(m_sortedWaypoints.begin(), m_sortedWaypoints.end(), [&](engine::Vector3 x, engine::Vector3 y) {
    return engine::Vector3::Distance(x, q) < engine::Vector3::Distance(y, q);
  });
  trigger->object().SetPosition(ClosestPointOnSegment(m_sortedWaypoints[0], m_sortedWaypoints[1], q));
}

}  // namespace audio
