// Shows the truck's steering control that the vehicle controller's global
// steering switches select: `wheel` while VehicleControls::wheelSteering is
// true, `tilt` (the tilt steering's level) while tiltSteering is, `buttons`
// (the left/right steering buttons) otherwise. Switching to tilt takes the
// phone's tilt at that moment as its centre.
// It follows the switch every frame, so the steering-mode button only has to
// flip the switch. Depends on platform/VehicleControls.h only.
#pragma once

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class SteeringModeSwitch : public Component {
 public:
  static void describe(TypeBuilder<SteeringModeSwitch>& t);

  SceneObject* wheel = nullptr;    // the on-screen steering wheel's group
  SceneObject* buttons = nullptr;  // the left/right steering buttons' group
  SceneObject* tilt = nullptr;     // the tilt steering's group

  // The engine calls this each time the controls appear: the first frame
  // they are drawn already shows the right steering.
  void onEnable() override { apply(); }
  // Every frame while live: follows a switch flipped since the last frame.
  void update() override { apply(); }

 private:
  void apply();
};

}  // namespace snow
