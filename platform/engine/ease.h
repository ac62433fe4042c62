// Ease: the shapes a tween's progress can take, from 0 at the start to 1 at
// the end (Back overshoots: 1.70158).
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
};

// The eased progress at t in [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace engine
