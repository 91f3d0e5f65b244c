/*
 * Switches one car on and the other off when the scene starts, so activeCharacter must be set
 * before then.
 */
#include "menus/SelectVehicle.h"

#include "platform/SceneObject.h"
#include "state/GameConstants.h"

namespace snow {

void SelectVehicle::describe(TypeBuilder<SelectVehicle>& t) {
  t.field("largeCar", &SelectVehicle::largeCar).field("smallCar", &SelectVehicle::smallCar);
}

void SelectVehicle::start() {
  bool large = GameConstants::activeCharacter == 1;
  if (largeCar) largeCar->setActive(large);
  if (smallCar) smallCar->setActive(!large);
}

}  // namespace snow
