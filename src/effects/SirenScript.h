// Siren lamps: four lamps in a four-phase pattern, 0.1 s per phase, as a
// self-renewing chain of delayed calls "first" -> "second" -> "third" ->
// "fourth" -> "first". The chain counts scaled time (it halts while the game
// is frozen) and keeps stepping while the lamps' object is hidden.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class SirenScript : public Behaviour {
 public:
  static void describe(TypeBuilder<SirenScript>& t);

  // The engine calls this once, before the first frame: starts the chain.
  void start() override;

  // Chain steps, each run by the previous one's delayed call.
  void first();
  void second();
  void third();
  void fourth();

  std::vector<SceneObject*> siren;  // the lamps; entries 0 to 3 are switched

  static constexpr float kPhaseSeconds = 0.1f;

 private:
  void setLamps(bool l0, bool l1, bool l2, bool l3);
};

}  // namespace snow
