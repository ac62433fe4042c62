// ParticleSystem: camera-facing quads emitted from the object, moving in
// world space under an optional gravity, each living startLifetime seconds
// of scaled time (unscaled when useUnscaledTime).
//
// An emission cycle lasts `duration` seconds and emits rateOverTime
// particles a second (plus any bursts at its start); a looping system starts
// the next cycle at once, a single one stops emitting. Play starts a new
// cycle while older particles live on; Stop ends emission (and with `clear`
// drops the particles); the system is alive while it emits or any particle
// lives. Each call reaches the systems of the child objects too unless told
// otherwise.
#pragma once

#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/gradient.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/vector.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();

  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  float rateOverTime = 10;
  int burstCount = 0;  // emitted at the start of every cycle
  float gravityModifier = 0;  // times 9.81 down
  float shapeAngle = 25;  // degrees of the emission cone about the object's up
  float shapeRadius = 0;  // the cone's base radius
  Gradient colorOverLifetime;  // multiplies startColor; no keys: white
  int maxParticles = 1000;

  void Play(bool with_children = true);
  void Stop(bool with_children = true, bool clear = false);
  void Clear(bool with_children = true);
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  bool IsAlive(bool with_children = true) const;
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return elapsed_; }

  // Advances by dt seconds (Update calls it with the frame's time).
  void Simulate(float dt);
  void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  template <class F>
  void ForEach(bool with_children, F&& f);
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0;
  float pending_ = 0;  // fractional particles owed when there are no cycles
  int emitted_ = 0;     // by the rate in this cycle
  Mesh mesh_;
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
};

}  // namespace engine
