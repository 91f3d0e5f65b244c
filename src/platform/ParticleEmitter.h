// A particle effect on a scene object, as the renderer sees it: which effect
// (`effect`, one of kParticleEffects), how big (`size` scales the effect's
// spread, particle size and rate) and, optionally, its own rate. The
// windowed run's particle field (render/ParticleField) spawns and moves the
// particles from the live emitters every drawn frame; headless runs never
// look at them, so an emitter costs nothing there.
//
// Effects: "fire" (flames rising from a disc), "smoke" (grey puffs that climb
// and spread), "snow" (flakes falling around the camera wherever the emitter
// is), "explosion" (one fireball burst each time the emitter becomes live),
// "dust" (a cloud of dust and grit each time it becomes live, settling over
// a few seconds).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

inline constexpr std::array<std::string_view, 5> kParticleEffects = {"fire", "smoke", "snow", "explosion", "dust"};

class ParticleEmitter : public Component {
 public:
  static void describe(TypeBuilder<ParticleEmitter>& t);
  // The engine calls this each time the emitter becomes live; one-shot
  // effects (explosion, dust) burst once per activation.
  void onEnable() override { ++activations_; }
  int activations() const { return activations_; }

  std::string effect = "fire";
  float size = 1.0f;  // world units, about the effect's width
  float rate = 0.0f;  // particles per second; 0: the effect's own rate for its size

 private:
  int activations_ = 0;
};

}  // namespace snow
