// The visible particles of the windowed run: flames, smoke, falling snow,
// explosion and dust bursts from the live ParticleEmitters, plus the water
// in the air and its splashes, which the physics layer hands over each frame.
// The run loop calls update() once per drawn frame, after the draw list is
// collected; it appends this frame's particles to the list for the
// renderer's single particle batch. Purely visual and never called headless:
// nothing here feeds back into the game, so it cannot disturb a replay.
//
// Limits: at most kMaxParticles simulated particles (new ones are dropped
// when full); snow is a fixed set of flakes wrapped round the camera.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "render/DrawList.h"

namespace snow {

class Component;
class ParticleEmitter;

class ParticleField {
 public:
  static constexpr size_t kMaxParticles = 6000;
  static constexpr size_t kSnowFlakes = 1500;
  static constexpr size_t kMaxSplashesPerFrame = 80;

  // What the physics layer has in the air this frame.
  struct Water {
    std::vector<Vec3> droplets;
    std::vector<Vec3> splashes;  // where droplets hit since the last frame
  };

  // The ParticleEmitters of `live`, in its order: the presenter keeps them
  // while the live list stands (a level's list holds thousands of other
  // components) and hands them to update().
  static std::vector<Component*> emittersOf(const std::vector<Component*>& live);

  // Advances the particles by `dt` seconds of game time (0 while the game is
  // frozen: everything hangs where it is) and appends them to `list`. `live`
  // is the engine's live list or its emitters (emittersOf).
  void update(const std::vector<Component*>& live, float dt, const Water& water, DrawList& list);
  size_t simulatedCount() const { return particles_.size(); }
  // The share of particles and snowflakes made and drawn: 1 at high
  // quality, 0.5 at low (the run loop sets it from the player's settings).
  float density = 1.0f;
  size_t snowCount() const { return snow_.size(); }

 private:
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f, life = 1.0f;
    float size0 = 0.1f, size1 = 0.1f;
    Vec4 color0{1.0f}, color1{1.0f};
    float additive = 0.0f;
    float lift = 0.0f;  // upward acceleration minus gravity, m/s^2
    float drag = 0.0f;  // 1/s
  };
  struct Source {
    int activations = 0;  // as last seen: a new activation bursts again
    float owed = 0.0f;    // particles owed to the rate
    float lingering = 0.0f;  // seconds of trailing emission left after a burst
    bool seen = false;
  };

  // The kinds of particle, each placed, launched and coloured its own way
  // (the rows of kSprayLooks in ParticleField.cpp, in this order).
  enum class Spray { Flame, Smoke, TrailingDust, Flash, BlastSmoke, DustCloud, Grit, Splash };

  // Makes one particle of `kind` at `at` for an emitter of `size`.
  void spray(Spray kind, Vec3 at, float size);
  void emitFrom(const ParticleEmitter& e, Source& s, float dt);
  void burst(const ParticleEmitter& e);
  void spawn(const Particle& p);
  void splash(Vec3 at);
  void moveSnow(Vec3 camera, float dt, bool wanted);
  float noise();  // [-1, 1)
  float unit() { return noise() * 0.5f + 0.5f; }

  std::vector<Particle> particles_;
  float kept_ = 0.0f;  // running share of new particles kept, under density 1
  std::map<const ParticleEmitter*, Source> sources_;
  std::vector<Vec3> snow_;  // flake positions, world
  uint32_t noise_ = 0x2545f491u;
};

}  // namespace snow
