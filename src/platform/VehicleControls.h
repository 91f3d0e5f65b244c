// The vehicle controller's one global setting: steer with an on-screen wheel
// (true) or with steering buttons (false). Global to the process and not
// stored; the steering-mode button of the gameplay scene flips it.
#pragma once

#include <string>

namespace snow {

struct VehicleControls {
  static inline bool wheelSteering = true;
  // The tag the vehicle controller gives its chase camera (followed by
  // effects such as ObjectFollow by default).
  static inline const std::string cameraTag = "MainCamera";
};

}  // namespace snow
