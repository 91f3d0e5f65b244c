#include "physics/SteeringModeSwitch.h"

#include "platform/SceneObject.h"
#include "platform/VehicleControls.h"

namespace snow {

void SteeringModeSwitch::describe(TypeBuilder<SteeringModeSwitch>& t) {
  t.field("wheel", &SteeringModeSwitch::wheel).field("buttons", &SteeringModeSwitch::buttons);
}

void SteeringModeSwitch::apply() {
  bool useWheel = VehicleControls::wheelSteering;
  // setActive only on a change: activation runs enable hooks.
  if (wheel && wheel->activeSelf() != useWheel) wheel->setActive(useWheel);
  if (buttons && buttons->activeSelf() == useWheel) buttons->setActive(!useWheel);
}

}  // namespace snow
