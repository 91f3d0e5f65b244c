/*
 * Registers the emitter's scene fields with their ranges and rejects an effect name that is not in
 * kParticleEffects.
 */
#include "platform/ParticleEmitter.h"

#include <algorithm>

namespace snow {

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
  t.field("effect", &ParticleEmitter::effect)
      .field("size", &ParticleEmitter::size, 0.01f, 100.0f)
      .field("rate", &ParticleEmitter::rate, 0.0f, 2000.0f);
  t.check([](const ParticleEmitter& e) -> std::string {
    // The message lists the names by hand; extend it together with kParticleEffects.
    if (std::find(kParticleEffects.begin(), kParticleEffects.end(), e.effect) == kParticleEffects.end())
      return "field effect: unknown particle effect \"" + e.effect + "\" (fire, smoke, snow, explosion or dust)";
    return {};
  });
}

}  // namespace snow
