// SoundEmitterPath: keeps a child sound trigger on a path of waypoints, as
// close as the path allows to the listener (a river, a road, a crowd stand).
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/vector.h"

namespace audio {

class SoundCueTrigger;

// The point of the segment a-b nearest to q; a segment shorter than 1e-5 is the point a.
engine::Vector3 ClosestPointOnSegment(engine::Vector3 a, engine::Vector3 b, engine::Vector3 q);

class SoundEmitterPath : public engine::Component {
 public:
  std::vector<engine::Vector3> Waypoints;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Weak<engine::Object> m_listener;
  engine::Weak<SoundCueTrigger> m_trigger;
  std::vector<engine::Vector3> m_sortedWaypoints;
};

}  // namespace audio
