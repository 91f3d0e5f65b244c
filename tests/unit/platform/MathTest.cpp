/*
 * Pins down the conventions of the rotation helpers, with angles in degrees. Quaternions are
 * checked by the directions they turn, and angles by reading them back or blending them. Vectors
 * are compared with a tolerance, because the results pass through float trigonometry.
 */
#include <gtest/gtest.h>

#include "support/Near.h"

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace snow {
namespace {

TEST(MathTest, PositiveYawTurnsForwardTowardRightAndPositivePitchTurnsItDown) {
  expectVecNear(math::euler(0, 90, 0) * math::kForward, math::kRight);
  expectVecNear(math::euler(90, 0, 0) * math::kForward, -math::kUp);
  expectVecNear(math::euler(0, 0, 90) * math::kUp, -math::kRight);
}

TEST(MathTest, EulerReadBackLiesInZeroTo360AndRoundTrips) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  // Angles outside the range come back wrapped by a whole turn: -3 reads as 357, and 365 as 5.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}}, {{-3, 0, 0}, {357, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},   {{0, 0, 100}, {0, 0, 100}},   {{45, 200, 5}, {45, 200, 5}},
      {{0, 365, 0}, {0, 5, 0}},     {{80, 0, 0}, {80, 0, 0}},
  };
  for (const Case& c : cases) {
    Vec3 e = math::eulerAngles(math::euler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    expectVecNear(e, c.out, 2e-2f);
  }
}

TEST(MathTest, PitchBeyond90FoldsIntoAnotherTriple) {
  // 120 about x reads back as the equivalent (60, 180, 180).
  Vec3 e = math::eulerAngles(math::euler(120, 0, 0));
  // The pitch folds back at 90, so 120 becomes 180 - 120 = 60, with yaw and roll each half a turn.
  expectVecNear(e, {60, 180, 180}, 2e-2f);
}

TEST(MathTest, LookRotationPointsForwardAlongTheDirectionWithUpKeptUp) {
  Quat q = math::lookRotation({1, 0, 1});
  expectVecNear(q * math::kForward, glm::normalize(Vec3(1, 0, 1)));
  expectVecNear(q * math::kUp, math::kUp);
  // Straight up: still a valid rotation.
  Quat up = math::lookRotation({0, 1, 0});
  expectVecNear(up * math::kForward, math::kUp);
}

TEST(MathTest, LerpAngleTakesTheShorterArc) {
  // From 350 to 10 the short way is +20, so halfway is 360: the result is not wrapped to 0.
  EXPECT_NEAR(math::lerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-3f);
  EXPECT_NEAR(math::lerpAngle(10.0f, 350.0f, 0.5f), 0.0f, 1e-3f);
  EXPECT_NEAR(math::lerpAngle(0.0f, 90.0f, 2.0f), 90.0f, 1e-3f);  // t clamped
}

}  // namespace
}  // namespace snow
