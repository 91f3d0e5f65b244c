#include "render/ParticleField.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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
constexpr float kDropletSize = 0.24f;
// The jet's drawn fill: a drop every kJetFillSpacing metres (well under the
// drop's size, so they overlap) between consecutive droplets at most
// kJetFillMaxGap apart, and no more than kJetFillMaxDrops per gap.
constexpr float kJetFillSpacing = 0.08f;
constexpr float kJetFillMaxGap = 2.0f;
constexpr int kJetFillMaxDrops = 24;
const Vec4 kSnowColor{0.97f, 0.98f, 1.0f, 0.9f};

float wrap(float v, float lo, float span) { return lo + std::fmod(std::fmod(v - lo, span) + span, span); }

// How each kind of particle looks over its life, indexed by Spray: its
// lifetime (life + unit() * lifeSpread seconds), its size at birth and at
// death (times the emitter's size where bySize), its colour from birth to
// death, whether it glows (additive) and how it moves once launched.
struct SprayLook {
  float life, lifeSpread;
  float size0, size1;
  bool bySize;
  Vec4 color0, color1;
  float additive, drag, lift;  // lift: upward acceleration minus gravity, m/s^2
};

const SprayLook kSprayLooks[] = {
    // Flame: glowing, rising, shrinking as it cools from yellow to red.
    {0.55f, 0.45f, 0.75f, 0.2f, true, {1.0f, 0.86f, 0.36f, 0.9f}, {0.95f, 0.22f, 0.04f, 0.0f}, 1.0f, 1.0f, 1.5f},
    // Smoke: slow, swelling, fading.
    {3.0f, 1.5f, 0.8f, 3.2f, true, {0.26f, 0.26f, 0.28f, 0.6f}, {0.55f, 0.55f, 0.58f, 0.0f}, 0.0f, 0.3f, 0.0f},
    // TrailingDust: what a fallen building sheds after its burst.
    {2.0f, 1.0f, 0.15f, 0.45f, true, {0.56f, 0.53f, 0.49f, 0.5f}, {0.66f, 0.64f, 0.61f, 0.0f}, 0.0f, 0.8f, 0.0f},
    // Flash: an explosion's fireball.
    {0.5f, 0.8f, 0.45f, 0.9f, true, {1.0f, 0.93f, 0.6f, 1.0f}, {0.7f, 0.16f, 0.02f, 0.0f}, 1.0f, 2.5f, 0.0f},
    // BlastSmoke: the dark smoke that rolls up after it.
    {2.0f, 1.5f, 0.6f, 1.6f, true, {0.12f, 0.11f, 0.1f, 0.75f}, {0.4f, 0.4f, 0.42f, 0.0f}, 0.0f, 1.2f, 0.5f},
    // DustCloud: a collapse's ring of dust.
    {2.2f, 1.5f, 0.2f, 0.55f, true, {0.55f, 0.51f, 0.46f, 0.7f}, {0.68f, 0.66f, 0.63f, 0.0f}, 0.0f, 1.0f, 0.0f},
    // Grit: chips thrown up that fall back.
    {1.0f, 0.5f, 0.25f, 0.25f, false, {0.25f, 0.22f, 0.2f, 1.0f}, {0.25f, 0.22f, 0.2f, 0.6f}, 0.0f, 0.0f, -kGravity},
    // Splash: water thrown back off what the jet hit.
    {0.4f, 0.3f, 0.35f, 0.6f, false, {0.86f, 0.94f, 1.0f, 0.8f}, {0.9f, 0.95f, 1.0f, 0.0f}, 0.0f, 1.5f, -kGravity},
};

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

void ParticleField::spray(Spray kind, Vec3 at, float size) {
  // Where each kind starts and how it is launched; the draws of noise() and
  // unit() and their order make the effect's pattern.
  Particle p;
  switch (kind) {
    case Spray::Flame: {
      float a = unit() * 6.2832f, r = std::sqrt(unit()) * 0.4f * size;
      p.position = at + Vec3(std::cos(a) * r, unit() * 0.25f * size, std::sin(a) * r);
      p.velocity = Vec3(noise() * 0.3f, (1.2f + unit()) * std::sqrt(size), noise() * 0.3f);
      break;
    }
    case Spray::Smoke:
      p.position = at + Vec3(noise() * 0.3f * size, 0.0f, noise() * 0.3f * size);
      p.velocity = Vec3(0.35f + noise() * 0.2f, 1.0f + unit() * 0.6f, noise() * 0.2f);
      break;
    case Spray::TrailingDust:
      p.position = at + Vec3(noise() * 0.5f * size, unit() * 0.5f, noise() * 0.5f * size);
      p.velocity = Vec3(noise() * 1.5f, 0.5f + unit(), noise() * 1.5f);
      break;
    case Spray::Flash: {
      Vec3 dir = glm::normalize(Vec3(noise(), unit() * 0.8f + 0.2f, noise()) + Vec3(1e-4f));
      p.position = at + dir * (0.2f * size * unit());
      p.velocity = dir * (2.0f + unit() * 3.0f) * size;
      break;
    }
    case Spray::BlastSmoke:
      p.position = at + Vec3(noise(), unit(), noise()) * (0.4f * size);
      p.velocity = Vec3(noise() * 1.5f, 1.0f + unit() * 2.0f, noise() * 1.5f) * (0.5f * size);
      break;
    case Spray::DustCloud: {
      float a = unit() * 6.2832f;
      Vec3 out(std::cos(a), 0.0f, std::sin(a));
      p.position = at + out * (unit() * 0.4f * size) + Vec3(0.0f, unit() * 0.3f * size, 0.0f);
      p.velocity = out * (1.5f + unit() * 3.5f) + Vec3(0.0f, 0.8f + unit() * 2.0f, 0.0f);
      break;
    }
    case Spray::Grit:
      p.position = at + Vec3(noise(), unit(), noise()) * (0.3f * size);
      p.velocity = Vec3(noise() * 4.0f, 3.0f + unit() * 4.0f, noise() * 4.0f);
      break;
    case Spray::Splash:
      p.position = at;
      p.velocity = Vec3(noise() * 2.2f, 1.5f + unit() * 2.5f, noise() * 2.2f);
      break;
  }
  static_assert(std::size(kSprayLooks) == static_cast<size_t>(Spray::Splash) + 1, "one look per kind");
  const SprayLook& look = kSprayLooks[static_cast<size_t>(kind)];
  const float scale = look.bySize ? size : 1.0f;
  p.life = look.life + unit() * look.lifeSpread;
  p.size0 = look.size0 * scale;
  p.size1 = look.size1 * scale;
  p.color0 = look.color0;
  p.color1 = look.color1;
  p.additive = look.additive;
  p.drag = look.drag;
  p.lift = look.lift;
  spawn(p);
}

void ParticleField::emitFrom(const ParticleEmitter& e, Source& s, float dt) {
  const float size = e.size;
  Vec3 at = e.object().position();
  // Particles owed to `rate` a second are sprayed whole, the fraction kept.
  auto stream = [&](Spray kind, float rate) {
    s.owed += rate * dt;
    for (; s.owed >= 1.0f; s.owed -= 1.0f) spray(kind, at, size);
  };
  // Without a rate of its own, an emitter's rate follows its size.
  const float sized = std::clamp(size, 0.3f, 4.0f);
  if (e.effect == "fire") {
    stream(Spray::Flame, e.rate > 0.0f ? e.rate : 36.0f * sized);
  } else if (e.effect == "smoke") {
    stream(Spray::Smoke, e.rate > 0.0f ? e.rate : 5.0f * sized);
  } else if (e.effect == "dust" && s.lingering > 0.0f) {
    // A falling building keeps shedding dust for a while after the burst.
    s.lingering -= dt;
    stream(Spray::TrailingDust, 15.0f);
  }
}

void ParticleField::burst(const ParticleEmitter& e) {
  // What each one-shot effect throws out when it goes off, in this order.
  struct Part {
    const char* effect;
    Spray spray;
    int count;
  };
  static constexpr Part kParts[] = {
      {"explosion", Spray::Flash, 110},
      {"explosion", Spray::BlastSmoke, 40},
      {"dust", Spray::DustCloud, 80},
      {"dust", Spray::Grit, 30},
  };
  Vec3 at = e.object().position();
  for (const Part& part : kParts)
    if (e.effect == part.effect)
      for (int i = 0; i < part.count; ++i) spray(part.spray, at, e.size);
}

void ParticleField::splash(Vec3 at) {
  // Spray thrown back and up off what the water hit, wide enough to show
  // round the robot that stands in front of it.
  for (int i = 0; i < 4; ++i) spray(Spray::Splash, at, 1.0f);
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

std::vector<Component*> ParticleField::emittersOf(const std::vector<Component*>& live) {
  std::vector<Component*> out;
  for (Component* c : live)
    if (dynamic_cast<ParticleEmitter*>(c)) out.push_back(c);
  return out;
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

  list.particles.reserve(list.particles.size() + particles_.size() + snow_.size() +
                         water.droplets.size() * (1 + kJetFillMaxDrops));
  for (const Particle& p : particles_) {
    float t = p.age / p.life;
    list.particles.push_back({p.position, p.size0 + (p.size1 - p.size0) * t, p.color0 + (p.color1 - p.color0) * t, p.additive});
  }
  const size_t flakes = static_cast<size_t>(static_cast<float>(snow_.size()) * std::clamp(density, 0.0f, 1.0f));
  for (size_t i = 0; i < flakes; ++i) list.particles.push_back({snow_[i], 0.12f, kSnowColor, 0.0f});
  // The physics flies ~30 droplets a second, 0.6 m apart along the jet: drawn
  // alone they read as a dotted line. Between two droplets that left the
  // nozzle one after the other (consecutive in the feed, which keeps launch
  // order) the stream is filled with drawn drops, so the jet reads as one
  // continuous rope of water; a wider gap is two separate spurts (the jet
  // was switched off between them) and stays open.
  for (size_t i = 0; i < water.droplets.size(); ++i) {
    const Vec3& d = water.droplets[i];
    list.particles.push_back({d, kDropletSize, kDropletColor, 0.0f});
    if (i == 0) continue;
    const Vec3 back = water.droplets[i - 1] - d;
    const float gap = glm::length(back);
    if (gap > kJetFillMaxGap) continue;
    const int fill = std::min(kJetFillMaxDrops, static_cast<int>(gap / kJetFillSpacing));
    for (int k = 1; k <= fill; ++k)
      list.particles.push_back({d + back * (static_cast<float>(k) / static_cast<float>(fill + 1)), kDropletSize, kDropletColor, 0.0f});
  }
}

}  // namespace snow
