// FramePhase: the steps of one engine frame, in the order they run.
#pragma once

namespace engine {

enum class FramePhase {
  Time,         // the frame clock advances
  Input,        // devices are polled
  Timers,       // due timers, then the main-thread queue
  Start,        // pending Starts
  Update,       // Update
  Simulation,   // the match steps and its views follow
  Routines,     // routines resume
  Tweens,       // tweens and sequences advance
  Animators,    // animators advance, firing clip events
  LateUpdate,   // LateUpdate
  Layout,       // the interface tree lays itself out
  Render,       // cameras draw
  AfterRender,  // device services that need the drawn frame
  Audio,        // the mixer renders the frame's sound
  EndOfFrame,   // deferred destroys, then a requested scene load
};

inline constexpr int kFramePhaseCount = static_cast<int>(FramePhase::EndOfFrame) + 1;

}  // namespace engine
