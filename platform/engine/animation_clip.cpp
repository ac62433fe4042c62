/*
 * Checks a loaded clip, stopping at the first fault with the member's path in the error, and
 * leaves its events in time order for playback.
 */
#include "platform/engine/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animated_properties.h"

namespace engine {

Result<void> AnimationClip::OnLoaded() {
  // Written as a negation so that NaN, for which comparisons are false, is refused too.
  if (!(length > 0) || !std::isfinite(length)) return Error{"member \"length\": must be above 0"};
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    std::string at = "tracks[" + std::to_string(i) + "]";
    if (AnimatedProperties::Id(tracks[i].property) < 0)
      return Error{"member \"" + at + ".property\": unknown property \"" + tracks[i].property + "\""};
    auto ordered = tracks[i].curve.OnLoaded();
    if (!ordered.ok()) return Error{"member \"" + at + ".curve\": " + ordered.error().message};
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    std::string at = "events[" + std::to_string(i) + "]";
    if (!(events[i].time >= 0 && events[i].time <= length))
      return Error{"member \"" + at + ".time\": outside the clip's 0.." + std::to_string(length) + " s"};
    if (events[i].handler.empty()) return Error{"member \"" + at + ".handler\": empty"};
  }
  // Stable, so events with equal times keep their authored order; Animator::Fire walks the list as
  // it stands and relies on this sorting.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return {};
}

}  // namespace engine
