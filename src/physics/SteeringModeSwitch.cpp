/*
 * Keeps at most one of three steering groups active, recomputing the choice on enable and every
 * frame from two global switches.
 */
#include "physics/SteeringModeSwitch.h"

#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"

namespace snow {

void SteeringModeSwitch::describe(TypeBuilder<SteeringModeSwitch>& t) {
  t.field("wheel", &SteeringModeSwitch::wheel)
      .field("buttons", &SteeringModeSwitch::buttons)
      .field("tilt", &SteeringModeSwitch::tilt);
}

void SteeringModeSwitch::apply() {
  bool useWheel = VehicleControls::wheelSteering;
  // The wheel wins when both switches are on, and tilt without a tilt group falls back to the
  // buttons.
  bool useTilt = !useWheel && VehicleControls::tiltSteering && tilt;
  bool useButtons = !useWheel && !useTilt;
  // setActive only on a change: activation runs enable hooks.
  if (wheel && wheel->activeSelf() != useWheel) wheel->setActive(useWheel);
  if (buttons && buttons->activeSelf() != useButtons) buttons->setActive(useButtons);
  if (tilt && tilt->activeSelf() != useTilt) {
    tilt->setActive(useTilt);
    // Runs only on the change to active, so the centre is not retaken every frame.
    if (useTilt) {
      std::vector<TiltSteering*> levels;
      tilt->getComponentsInChildren(levels, true);
      for (TiltSteering* t : levels) t->recentre();
    }
  }
}

}  // namespace snow
