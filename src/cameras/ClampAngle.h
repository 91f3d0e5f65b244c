// The one angle clamp the orbit, mouse-look and rotate cameras share: fold
// at most one turn back toward [-360, 360], then clamp to [min, max].
// Depends on nothing; pure.
#pragma once

#include <algorithm>

namespace snow {

// Below -360 one turn is added; then above 360 one turn is removed; then the
// result is clamped. Only one turn: ClampAngle(-730, -90, 90) is -90.
inline float ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

}  // namespace snow
