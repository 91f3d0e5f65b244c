/*
 * Steps through two cars and carries the chosen number on to level selection. The number in
 * currentCar is the state the methods share: start takes it from GameConstants::activeCharacter,
 * nextCar and prevCar change it, and update derives the visible model and name from it on each
 * frame. Only toLevelSelection writes it back, so leaving through toMainMenu drops the browsing.
 */
#include "menus/VehicleSelection.h"

#include <string>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

void VehicleSelection::describe(TypeBuilder<VehicleSelection>& t) {
  t.field("btnSound", &VehicleSelection::btnSound)
      .field("smallCar", &VehicleSelection::smallCar)
      .field("largeCar", &VehicleSelection::largeCar)
      .field("carName", &VehicleSelection::carName)
      .field("currentCar", &VehicleSelection::currentCar);
  t.op("nextCar", &VehicleSelection::nextCar)
      .op("prevCar", &VehicleSelection::prevCar)
      .op("toLevelSelection", &VehicleSelection::toLevelSelection)
      .op("toMainMenu", &VehicleSelection::toMainMenu);
}

void VehicleSelection::start() {
  // Reached from the gameplay scene's garage button, the game may still be
  // frozen by the complete panel; the turntable and lights run on game time.
  world().clock().setTimeScale(1.0);
  currentCar = GameConstants::activeCharacter;
}

void VehicleSelection::update() {
  world().log().info("currentCar: " + std::to_string(currentCar));
  // A 3 or 4 taken over in start matches neither branch, so the models and the name keep their
  // present state until a button brings the number to 1 or 2.
  if (currentCar == 1) {
    if (largeCar) largeCar->setActive(true);
    if (smallCar) smallCar->setActive(false);
    if (carName) carName->setText("Luxury Saloon");
  } else if (currentCar == 2) {
    if (largeCar) largeCar->setActive(false);
    if (smallCar) smallCar->setActive(true);
    if (carName) carName->setText("HunchBack Coupe");
  }
}

void VehicleSelection::nextCar() {
  // 1 goes to 2, while 2, 3 and 4 all go to 1.
  if (currentCar + 1 > 2)
    currentCar = 1;
  else
    ++currentCar;
}

// No wrap-around, unlike nextCar.
void VehicleSelection::prevCar() {
  // A start value of 4 steps down through 3, which still changes nothing on screen, to 2.
  if (currentCar != 1) --currentCar;
}

void VehicleSelection::toLevelSelection() {
  GameConstants::activeCharacter = currentCar;
  if (btnSound) btnSound->play();
  world().scenes().loadScene("LevelSelection");
}

void VehicleSelection::toMainMenu() {
  if (btnSound) btnSound->play();
  world().scenes().loadScene("MainMenu");
}

}  // namespace snow
