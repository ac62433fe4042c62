/*
 * Simulates particles in world space and draws them as camera-facing quads. Play starts a cycle
 * with a burst; Update passes the frame's time to Simulate, which ages and moves the living
 * particles, removes the expired ones and then emits new ones. Collect rebuilds one mesh from the
 * particles for the camera given. Play, Stop and Clear can reach the systems of all descendants
 * through ForEach.
 */
#include "platform/engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/mathf.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/time.h"

namespace engine {

namespace {
// One material is shared by all systems that have not been given another, so a change to it shows
// in each of them.
std::shared_ptr<Material> ParticleMaterial() {
  static auto shared = std::make_shared<Material>("Particles");
  return shared;
}

// Walks the whole tree below o, depth first; o's own systems are not included.
void Descendants(Object& o, std::vector<ParticleSystem*>& out) {
  for (Object* child : o.children()) {
    for (ParticleSystem* p : child->GetComponents<ParticleSystem>()) out.push_back(p);
    Descendants(*child, out);
  }
}
}  // namespace

ParticleSystem::ParticleSystem() { SetSharedMaterial(ParticleMaterial()); }

template <class F>
void ParticleSystem::ForEach(bool with_children, F&& f) {
  f(*this);
  if (!with_children) return;
  std::vector<ParticleSystem*> children;
  Descendants(object(), children);
  for (ParticleSystem* p : children) f(*p);
}

void ParticleSystem::Awake() {
  // Plays this system alone, since playOnAwake is a setting of each system.
  if (playOnAwake) Play(false);
}

// Restarts the cycle and its counts but keeps the particles still alive.
void ParticleSystem::Play(bool with_children) {
  ForEach(with_children, [](ParticleSystem& p) {
    p.playing_ = true;
    p.elapsed_ = 0;
    p.emitted_ = 0;
    p.pending_ = 0;
    p.Emit(p.burstCount);
  });
}

// Without clear, the living particles go on moving and ageing in Simulate until their lifetime
// ends.
void ParticleSystem::Stop(bool with_children, bool clear) {
  ForEach(with_children, [clear](ParticleSystem& p) {
    p.playing_ = false;
    if (clear) p.particles_.clear();
  });
}

void ParticleSystem::Clear(bool with_children) {
  ForEach(with_children, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool with_children) const {
  if (playing_ || !particles_.empty()) return true;
  if (!with_children) return false;
  std::vector<ParticleSystem*> children;
  Descendants(object(), children);
  // Passes false because the list already holds systems of every depth.
  return std::any_of(children.begin(), children.end(), [](ParticleSystem* p) { return p->IsAlive(false); });
}

// A count of zero or less emits nothing, which Simulate relies on when fewer particles are owed
// than were emitted.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // A direction in the cone about the object's up, from a point of its base.
  float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
  // The same disc point sets both direction and place, so particles at the rim lean outward the
  // most. At 45 degrees the spread is 1, and the point (1, 0) gives a direction halfway between up
  // and sideways.
  Vector2 disc = Random::insideUnitCircle();
  Vector3 local_dir = Vector3{disc.x * spread, 1, disc.y * spread}.normalized();
  Vector3 local_at = Vector3{disc.x, 0, disc.y} * shapeRadius;
  Particle p;
  p.position = object().TransformPoint(local_at);
  p.velocity = object().TransformDirection(local_dir) * startSpeed;
  // The lower bound keeps age / lifetime in Collect from dividing by zero.
  p.lifetime = std::max(startLifetime, 1e-4f);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vector3 gravity = Vector3::down() * (9.81f * gravityModifier);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Done before emitting, so the places freed count towards maxParticles in this step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  if (duration <= 0) {  // no cycles: a looping system emits on, a single one stops
    pending_ += rateOverTime * dt;
    Emit(static_cast<int>(pending_));
    // Keeps the fraction for the next step: 20 a second over 0.03 s leaves 0.6, and the next such
    // step makes 1.2, emitting one and keeping 0.2.
    pending_ -= std::floor(pending_);
    if (!looping) playing_ = false;
    return;
  }
  float left = dt;
  while (left > 0 && playing_) {
    // Cuts the time at the end of a cycle: with duration 1, elapsed 0.9 and dt 0.3, it takes 0.1
    // to finish this cycle and 0.2 in the next if looping.
    float step = std::min(left, duration - elapsed_);
    left -= step;
    elapsed_ += step;
    if (left > 0 || duration - elapsed_ < 1e-5f) elapsed_ = duration;  // the cycle's end, rounding aside
    // The cycle owes floor(rate x its time) particles (a hair of slack so
    // that 20 a second for 0.1 s is 2, whatever the rounding).
    int owed = static_cast<int>(std::floor(rateOverTime * elapsed_ + 1e-4f));
    Emit(owed - emitted_);
    // Owed particles count as emitted even when maxParticles held them back, so they are not made
    // up later. The maximum keeps the count from falling if the rate is lowered during a cycle.
    emitted_ = std::max(emitted_, owed);
    if (elapsed_ >= duration) {
      elapsed_ = 0;
      emitted_ = 0;
      // Each further cycle opens with its own burst; the first one came from Play.
      if (looping) Emit(burstCount);
      else playing_ = false;
    }
  }
}

void ParticleSystem::Collect(const Camera& camera, std::vector<DrawItem>& out) {
  if (particles_.empty() || !MaterialAt(0)) return;
  const Vector3 right = camera.object().right(), up = camera.object().up();
  vertices_.clear();
  uvs_.clear();
  colors_.clear();
  triangles_.clear();
  for (const Particle& p : particles_) {
    Vector3 r = right * (p.size / 2), u = up * (p.size / 2);
    // Each particle adds four vertices, so the third one's quad starts at index 8.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u});
    uvs_.insert(uvs_.end(), {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}});
    Color c = p.color * colorOverLifetime.Evaluate(p.age / p.lifetime);
    colors_.insert(colors_.end(), {c, c, c, c});
    triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_.SetVertices(vertices_);
  mesh_.SetUVs(uvs_);
  mesh_.SetColors(colors_);
  mesh_.SetTriangles(triangles_);
  // The positions are already in world space, hence the identity matrix. The item points at mesh_,
  // a member, so the mesh outlives this call.
  out.push_back({&mesh_, 0, MaterialAt(0), Matrix4x4::identity()});
}

}  // namespace engine
