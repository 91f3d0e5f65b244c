// The vehicle controller's global steering settings: steer with an on-screen
// wheel (true) or with steering buttons (false), or, where the platform has
// a tilt sensor, by tilting the phone (tiltSteering, with wheelSteering
// false). Global to the process and not stored; the steering-mode button of
// the gameplay scene cycles them.
#pragma once

#include <string>

namespace snow {

struct VehicleControls {
  static inline bool wheelSteering = true;
  static inline bool tiltSteering = false;
  // Whether the platform reports the phone's tilt (the page's device
  // orientation): tilt steering joins the cycle only then.
  static inline bool tiltAvailable = false;
  // The tag the vehicle controller gives its chase camera (followed by
  // effects such as ObjectFollow by default).
  static inline const std::string cameraTag = "MainCamera";
};

}  // namespace snow
