// Two groups of lights that blink in alternation, `frequency` seconds per
// phase, as a chain of delayed calls "showFirstLight" <-> "showSecondLight".
// A light is switched by (de)activating the scene object that carries it.
// The pairs switched are set by the length of `firstLights`.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class Light;

class BackLightsEffect : public Behaviour {
 public:
  static void describe(TypeBuilder<BackLightsEffect>& t);

  // The engine calls this once, before the first frame: starts the chain.
  void start() override;

  void showFirstLight();
  void showSecondLight();

  std::vector<Light*> firstLights;   // lit in the first phase
  std::vector<Light*> secondLights;  // lit in the second, paired by index
  float frequency = 0.5f;            // seconds per phase, read at each step

 private:
  void setPair(size_t i, bool firstOn);
};

}  // namespace snow
