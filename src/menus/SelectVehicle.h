// Shows the chosen car in a later scene: the large car for
// GameConstants::activeCharacter 1, the small one for anything else.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class SelectVehicle : public Behaviour {
 public:
  static void describe(TypeBuilder<SelectVehicle>& t);

  // The engine calls this once, before the first frame.
  void start() override;

  SceneObject* largeCar = nullptr;
  SceneObject* smallCar = nullptr;
};

}  // namespace snow
