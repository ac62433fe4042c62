// AnimationClip: authored motion of an object and its children over `length`
// seconds, looping or not: tracks (a child path from the animated object, ""
// for itself, and a property, driven by a curve over the clip's seconds) and
// events (a handler name called at a time).
//
//   {"name": "curtain_in", "length": 0.5, "loop": false,
//    "tracks": [{"path": "panel", "property": "localScale.y", "curve": {"keys": [...]}}],
//    "events": [{"time": 0.5, "handler": "AnimInEnd"}]}
#pragma once

#include <string>
#include <vector>

#include "platform/engine/curve.h"
#include "platform/engine/result.h"

namespace engine {

struct AnimationTrack {
  std::string path;
  std::string property;
  Curve curve;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("path", self.path);
    v("property", self.property);
    v("curve", self.curve);
  }
};

struct AnimationEvent {
  float time = 0;
  std::string handler;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("time", self.time);
    v("handler", self.handler);
  }
};

struct AnimationClip {
  static constexpr bool kStrictContent = true;

  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // by time once loaded

  // A positive length, known properties, ordered curves, events inside the clip.
  Result<void> OnLoaded();

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor& v) {
    v("name", self.name);
    v("length", self.length);
    v("loop", self.loop);
    v("tracks", self.tracks);
    v("events", self.events);
  }
};

}  // namespace engine
