#include "render/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/ParticleEmitter.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace snow {

namespace {

// The snow box round the camera, world units: half width, height above
// and below the eye.
constexpr float kSnowHalf = 22.0f;
constexpr float kSnowAbove = 14.0f;
constexpr float kSnowBelow = 4.0f;

const Vec4 kDropletColor{0.62f, 0.8f, 1.0f, 0.85f};
const Vec4 kSnowColor{0.97f, 0.98f, 1.0f, 0.9f};

float wrap(float v, float lo, float span) { return lo + std::fmod(std::fmod(v - lo, span) + span, span); }

}  // namespace

float ParticleField::noise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void ParticleField::spawn(const Particle& p) {
  // At a density under 1 (low quality) every emitter's particles are thinned
  // alike: each new one is kept as the running share comes round.
  if (density < 1.0f) {
    kept_ += std::max(density, 0.0f);
    if (kept_ < 1.0f) return;
    kept_ -= 1.0f;
  }
  if (particles_.size() < kMaxParticles) particles_.push_back(p);
}

void ParticleField::emitFrom(const ParticleEmitter& e, Source& s, float dt) {
  const float size = e.size;
  Vec3 at = e.object().position();
  float rate = e.rate;
  if (e.effect == "fire") {
    if (rate <= 0.0f) rate = 36.0f * std::clamp(size, 0.3f, 4.0f);
    s.owed += rate * dt;
    for (; s.owed >= 1.0f; s.owed -= 1.0f) {
      Particle p;
      float a = unit() * 6.2832f, r = std::sqrt(unit()) * 0.4f * size;
      p.position = at + Vec3(std::cos(a) * r, unit() * 0.25f * size, std::sin(a) * r);
      p.velocity = Vec3(noise() * 0.3f, (1.2f + unit()) * std::sqrt(size), noise() * 0.3f);
      p.life = 0.55f + unit() * 0.45f;
      p.size0 = 0.75f * size;
      p.size1 = 0.2f * size;
      p.color0 = Vec4(1.0f, 0.86f, 0.36f, 0.9f);
      p.color1 = Vec4(0.95f, 0.22f, 0.04f, 0.0f);
      p.additive = 1.0f;
      p.lift = 1.5f;
      p.drag = 1.0f;
      spawn(p);
    }
  } else if (e.effect == "smoke") {
    if (rate <= 0.0f) rate = 5.0f * std::clamp(size, 0.3f, 4.0f);
    s.owed += rate * dt;
    for (; s.owed >= 1.0f; s.owed -= 1.0f) {
      Particle p;
      p.position = at + Vec3(noise() * 0.3f * size, 0.0f, noise() * 0.3f * size);
      p.velocity = Vec3(0.35f + noise() * 0.2f, 1.0f + unit() * 0.6f, noise() * 0.2f);
      p.life = 3.0f + unit() * 1.5f;
      p.size0 = 0.8f * size;
      p.size1 = 3.2f * size;
      p.color0 = Vec4(0.26f, 0.26f, 0.28f, 0.6f);
      p.color1 = Vec4(0.55f, 0.55f, 0.58f, 0.0f);
      p.drag = 0.3f;
      spawn(p);
    }
  } else if (e.effect == "dust" && s.lingering > 0.0f) {
    // A falling building keeps shedding dust for a while after the burst.
    s.lingering -= dt;
    s.owed += 15.0f * dt;
    for (; s.owed >= 1.0f; s.owed -= 1.0f) {
      Particle p;
      p.position = at + Vec3(noise() * 0.5f * size, unit() * 0.5f, noise() * 0.5f * size);
      p.velocity = Vec3(noise() * 1.5f, 0.5f + unit(), noise() * 1.5f);
      p.life = 2.0f + unit();
      p.size0 = 0.15f * size;
      p.size1 = 0.45f * size;
      p.color0 = Vec4(0.56f, 0.53f, 0.49f, 0.5f);
      p.color1 = Vec4(0.66f, 0.64f, 0.61f, 0.0f);
      p.drag = 0.8f;
      spawn(p);
    }
  }
}

void ParticleField::burst(const ParticleEmitter& e) {
  const float size = e.size;
  Vec3 at = e.object().position();
  if (e.effect == "explosion") {
    for (int i = 0; i < 110; ++i) {
      Particle p;
      Vec3 dir = glm::normalize(Vec3(noise(), unit() * 0.8f + 0.2f, noise()) + Vec3(1e-4f));
      p.position = at + dir * (0.2f * size * unit());
      p.velocity = dir * (2.0f + unit() * 3.0f) * size;
      p.life = 0.5f + unit() * 0.8f;
      p.size0 = 0.45f * size;
      p.size1 = 0.9f * size;
      p.color0 = Vec4(1.0f, 0.93f, 0.6f, 1.0f);
      p.color1 = Vec4(0.7f, 0.16f, 0.02f, 0.0f);
      p.additive = 1.0f;
      p.drag = 2.5f;
      spawn(p);
    }
    for (int i = 0; i < 40; ++i) {
      Particle p;
      p.position = at + Vec3(noise(), unit(), noise()) * (0.4f * size);
      p.velocity = Vec3(noise() * 1.5f, 1.0f + unit() * 2.0f, noise() * 1.5f) * (0.5f * size);
      p.life = 2.0f + unit() * 1.5f;
      p.size0 = 0.6f * size;
      p.size1 = 1.6f * size;
      p.color0 = Vec4(0.12f, 0.11f, 0.1f, 0.75f);
      p.color1 = Vec4(0.4f, 0.4f, 0.42f, 0.0f);
      p.drag = 1.2f;
      p.lift = 0.5f;
      spawn(p);
    }
  } else if (e.effect == "dust") {
    for (int i = 0; i < 80; ++i) {
      Particle p;
      float a = unit() * 6.2832f;
      Vec3 out(std::cos(a), 0.0f, std::sin(a));
      p.position = at + out * (unit() * 0.4f * size) + Vec3(0.0f, unit() * 0.3f * size, 0.0f);
      p.velocity = out * (1.5f + unit() * 3.5f) + Vec3(0.0f, 0.8f + unit() * 2.0f, 0.0f);
      p.life = 2.2f + unit() * 1.5f;
      p.size0 = 0.2f * size;
      p.size1 = 0.55f * size;
      p.color0 = Vec4(0.55f, 0.51f, 0.46f, 0.7f);
      p.color1 = Vec4(0.68f, 0.66f, 0.63f, 0.0f);
      p.drag = 1.0f;
      spawn(p);
    }
    for (int i = 0; i < 30; ++i) {  // grit and chips that fall back
      Particle p;
      p.position = at + Vec3(noise(), unit(), noise()) * (0.3f * size);
      p.velocity = Vec3(noise() * 4.0f, 3.0f + unit() * 4.0f, noise() * 4.0f);
      p.life = 1.0f + unit() * 0.5f;
      p.size0 = p.size1 = 0.25f;
      p.color0 = Vec4(0.25f, 0.22f, 0.2f, 1.0f);
      p.color1 = Vec4(0.25f, 0.22f, 0.2f, 0.6f);
      p.lift = -kGravity;
      spawn(p);
    }
  }
}

void ParticleField::splash(Vec3 at) {
  // Spray thrown back and up off what the water hit, wide enough to show
  // round the robot that stands in front of it.
  for (int i = 0; i < 4; ++i) {
    Particle p;
    p.position = at;
    p.velocity = Vec3(noise() * 2.2f, 1.5f + unit() * 2.5f, noise() * 2.2f);
    p.life = 0.4f + unit() * 0.3f;
    p.size0 = 0.35f;
    p.size1 = 0.6f;
    p.color0 = Vec4(0.86f, 0.94f, 1.0f, 0.8f);
    p.color1 = Vec4(0.9f, 0.95f, 1.0f, 0.0f);
    p.lift = -kGravity;
    p.drag = 1.5f;
    spawn(p);
  }
}

void ParticleField::moveSnow(Vec3 camera, float dt, bool wanted) {
  if (!wanted) {
    snow_.clear();
    return;
  }
  const float span = 2.0f * kSnowHalf, height = kSnowAbove + kSnowBelow;
  if (snow_.empty()) {
    snow_.reserve(kSnowFlakes);
    for (size_t i = 0; i < kSnowFlakes; ++i)
      snow_.push_back(camera + Vec3(noise() * kSnowHalf, unit() * height - kSnowBelow, noise() * kSnowHalf));
  }
  for (size_t i = 0; i < snow_.size(); ++i) {
    Vec3& f = snow_[i];
    // Each flake falls at its own pace and sways on a slow breeze.
    float pace = 0.9f + static_cast<float>(i % 7) * 0.1f;
    f.y -= pace * dt;
    f.x += std::sin(f.y * 0.7f + static_cast<float>(i)) * 0.4f * dt;
    // Flakes that leave the box round the camera come back in on the far
    // side, so the snow goes wherever the camera goes.
    f.x = wrap(f.x, camera.x - kSnowHalf, span);
    f.z = wrap(f.z, camera.z - kSnowHalf, span);
    f.y = wrap(f.y, camera.y - kSnowBelow, height);
  }
}

void ParticleField::update(const std::vector<Component*>& live, float dt, const Water& water, DrawList& list) {
  dt = std::clamp(dt, 0.0f, 0.1f);
  for (auto& [key, s] : sources_) s.seen = false;
  bool wantSnow = false;
  for (Component* c : live) {
    auto* e = dynamic_cast<ParticleEmitter*>(c);
    if (!e) continue;
    if (e->effect == "snow") {
      wantSnow = true;
      continue;
    }
    Source& s = sources_[e];
    s.seen = true;
    if (s.activations != e->activations()) {
      // Live again since the last frame (or for the first time): one-shot
      // effects go off.
      s.activations = e->activations();
      burst(*e);
      if (e->effect == "dust") s.lingering = 2.5f;
    }
    if (dt > 0.0f) emitFrom(*e, s, dt);
  }
  for (auto it = sources_.begin(); it != sources_.end();) it = it->second.seen ? std::next(it) : sources_.erase(it);
  size_t splashes = std::min(water.splashes.size(), kMaxSplashesPerFrame);
  for (size_t i = 0; i < splashes; ++i) splash(water.splashes[water.splashes.size() - 1 - i]);

  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity.y += p.lift * dt;
    p.velocity *= std::exp(-p.drag * dt);
    p.position += p.velocity * dt;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
  moveSnow(list.view.position, dt, wantSnow && list.view.hasCamera);

  list.particles.reserve(list.particles.size() + particles_.size() + snow_.size() + water.droplets.size());
  for (const Particle& p : particles_) {
    float t = p.age / p.life;
    list.particles.push_back({p.position, p.size0 + (p.size1 - p.size0) * t, p.color0 + (p.color1 - p.color0) * t, p.additive});
  }
  const size_t flakes = static_cast<size_t>(static_cast<float>(snow_.size()) * std::clamp(density, 0.0f, 1.0f));
  for (size_t i = 0; i < flakes; ++i) list.particles.push_back({snow_[i], 0.12f, kSnowColor, 0.0f});
  for (const Vec3& d : water.droplets) list.particles.push_back({d, 0.24f, kDropletColor, 0.0f});
}

}  // namespace snow
