// Browses the two cars ("Luxury Saloon" and "HunchBack Coupe"); next wraps,
// previous stops at car 1. The choice goes to GameConstants::activeCharacter
// when the player moves on. Depends on the widgets for the name text.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class AudioSource;
class SceneObject;
class Text;

class VehicleSelection : public Behaviour {
 public:
  static void describe(TypeBuilder<VehicleSelection>& t);

  // The engine calls this once, before the first frame: takes the last choice.
  void start() override;
  // The engine calls this every frame: shows the current car.
  void update() override;

  void nextCar();
  void prevCar();
  void toLevelSelection();
  void toMainMenu();

  AudioSource* btnSound = nullptr;
  SceneObject* smallCar = nullptr;  // car 2
  SceneObject* largeCar = nullptr;  // car 1
  Text* carName = nullptr;
  int currentCar = 1;  // may be 3 or 4 when the character scene chose them
};

}  // namespace snow
