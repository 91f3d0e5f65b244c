// Vector comparison for tests, component by component.
#pragma once

#include <gtest/gtest.h>

#include "platform/Math.h"

namespace snow {

inline void expectVecNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace snow
