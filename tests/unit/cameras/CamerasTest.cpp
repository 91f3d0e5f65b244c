/*
 * Checks the camera behaviours by loading small inline scenes, stepping frames of 1/60 s and
 * comparing positions, rotations and public fields with numbers worked out by hand. Input is set
 * on the engine before a step and its effect is read after it. Rotations are compared up to sign,
 * because a quaternion and its negative describe the same orientation. The wall test also attaches
 * Bullet physics, as the camera there has to find an obstacle.
 */
#include <gtest/gtest.h>

#include "support/Near.h"

#include <cmath>
#include <string>
#include <typeindex>

#include "cameras/CameraMovement.h"
#include "cameras/CameraRotate.h"
#include "cameras/ClampAngle.h"
#include "cameras/OrbitCam.h"
#include "cameras/SmoothFollowCam.h"
#include "cameras/SmoothMouseLook.h"
#include "physics/PhysicsBullet.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// Same orientation up to sign.
void expectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f); }

TEST(ClampAngleTest, FoldsAtMostOneTurnThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // One turn is removed only beyond 360 either way, and then the limits apply. So -370 becomes
  // -10, but -730 becomes only -370 and is clamped to -90. 350 isn't folded to -10, so it ends at
  // the upper limit of 80, and exactly -360 stays as it is.
  const Case cases[] = {
      {-370, -20, 80, -10}, {370, -20, 80, 10},    {-730, -90, 90, -90}, {350, -20, 80, 80},
      {50, -20, 80, 50},    {-360, -400, 400, -360}, {725, -360, 360, 360}, {-725, -400, 400, -365},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

// ------------------------------------------------------- CameraMovement --

class CameraMovementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turned away from the world axes: travel must not follow the heading.
    w.loadJson("S", R"({"objects": [{"name": "Cam", "rotation": [0, 90, 0],
                        "components": [{"type": "CameraMovement"}]}]})");
    w.step();
  }
  SceneObject& cam() { return w.at("/Cam"); }
  Input& in() { return w.engine().input(); }
  TestWorld w;
};

TEST_F(CameraMovementTest, ArrowKeysTravelAlongTheWorldAxesAndAddUp) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    Vec3 perSecond;
  };
  // The speed is 2 units a second on each axis, and the axes simply add: the diagonal covers (2,
  // 0, 2), about 2.83 units, and isn't scaled back to 2.
  const Case cases[] = {
      {"right", {Key::RightArrow}, {2, 0, 0}},
      {"right and left cancel", {Key::RightArrow, Key::LeftArrow}, {0, 0, 0}},
      {"up and right diagonal", {Key::UpArrow, Key::RightArrow}, {2, 0, 2}},
      {"down", {Key::DownArrow}, {0, 0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the origin, and the keys are released after the run so that they don't
    // carry into the next case.
    cam().setPosition(Vec3(0.0f));
    for (Key k : c.keys) in().setKey(k, true);
    w.run(1.0);
    for (Key k : c.keys) in().setKey(k, false);
    expectVecNear(cam().position(), c.perSecond);
  }
}

// One frame with the axis at 1.5 moves the camera 3 units up and 3 along world z, twice the axis
// value on both, in spite of its 90 degree yaw.
TEST_F(CameraMovementTest, ScrollRaisesAndAdvancesByEqualAmounts) {
  in().setAxis("Mouse ScrollWheel", 1.5f);
  w.step();
  expectVecNear(cam().position(), Vec3(0, 3, 3));
}

// Without the button the axis values change neither the rotation nor the stored angle.
TEST_F(CameraMovementTest, MouseTurnsOnlyWhileThePrimaryButtonIsHeldWithPitchClamped) {
  Quat before = cam().localRotation();
  in().setAxis("Mouse X", 1.0f);
  in().setAxis("Mouse Y", 1.0f);
  w.step();
  expectSameRotation(cam().localRotation(), before);
  EXPECT_FLOAT_EQ(w.get<CameraMovement>("/Cam").rotationX, 0.0f);

  in().setMouseButton(0, true);
  // An axis of 1 turns 100 degrees a second, so 600 frames (10 s) add 1000 degrees of yaw. The
  // pitch gains 1.67 degrees a frame and is at its limit of 45 after about 27 frames.
  for (int i = 0; i < 600; ++i) {
    in().setAxis("Mouse X", 1.0f);
    in().setAxis("Mouse Y", 1.0f);
    w.step();
  }
  auto& m = w.get<CameraMovement>("/Cam");
  EXPECT_FLOAT_EQ(m.rotationY, 45.0f);
  EXPECT_NEAR(m.rotationX, 1000.0f, 0.1f) << "yaw grows without bound";
  // The pitch goes in negated, so a positive rotationY looks up. The yaw counts from 0, so the
  // scene's starting 90 degrees isn't part of it.
  expectSameRotation(cam().localRotation(), math::euler(-45.0f, m.rotationX, 0.0f));
  // Going from 45 to -45 takes about 54 frames; the rest press against the lower limit.
  for (int i = 0; i < 600; ++i) {
    in().setAxis("Mouse Y", -1.0f);
    w.step();
  }
  EXPECT_FLOAT_EQ(m.rotationY, -45.0f);
}

// -------------------------------------------------------------- OrbitCam --

const char* kOrbit = R"({"objects": [
  {"name": "Target", "position": [1, 2, 3]},
  {"name": "Cam", "rotation": [-5, 30, 0], "components": [{"type": "RigidBody"}, {"type": "OrbitCam", "target": "/Target"}]}
]})";

// A start pitch of -5 reads back as 355 degrees. That is above the upper limit, so the clamp gives
// 80 rather than -5. The camera then sits 5 units behind the target along the clamped rotation,
// and its rigid body no longer turns by itself.
TEST(OrbitCamTest, SlightUpwardStartPitchReadsNear350AndSnapsToTheUpperLimit) {
  TestWorld w;
  w.loadJson("S", kOrbit);
  w.step();
  auto& orbit = w.get<OrbitCam>("/Cam");
  EXPECT_FLOAT_EQ(orbit.rotationXAxis, 80.0f);
  EXPECT_NEAR(orbit.rotationYAxis, 30.0f, 1e-3f);
  EXPECT_TRUE(w.get<RigidBody>("/Cam").freezeRotation());
  Quat q = math::euler(80.0f, 30.0f, 0.0f);
  expectSameRotation(w.at("/Cam").rotation(), q);
  expectVecNear(w.at("/Cam").position(), Vec3(1, 2, 3) + q * Vec3(0, 0, -5));
}

TEST(OrbitCamTest, FollowsTheTargetWithoutTurningAndSpinDecays) {
  TestWorld w;
  w.loadJson("S", kOrbit);
  w.step();
  Quat before = w.at("/Cam").rotation();
  w.at("/Target").setPosition(Vec3(10, 0, 0));
  auto& orbit = w.get<OrbitCam>("/Cam");
  // The velocity is added whole in one frame, taking the yaw from 30 to 36, and then loses 2/60 of
  // itself, leaving 5.8.
  orbit.velocityX = 6.0f;
  w.step();
  EXPECT_NEAR(orbit.rotationYAxis, 36.0f, 1e-3f);
  EXPECT_NEAR(orbit.velocityX, 6.0f * (1.0f - 2.0f / 60.0f), 1e-4f);
  // Clears the spin and puts the yaw back, so that the last step shows the follow alone: the
  // target's move shifts the camera but doesn't turn it.
  orbit.velocityX = 0.0f;
  orbit.rotationYAxis = 30.0f;
  w.step();
  expectSameRotation(w.at("/Cam").rotation(), before);
  expectVecNear(w.at("/Cam").position(), Vec3(10, 0, 0) + before * Vec3(0, 0, -5));
}

TEST(OrbitCamTest, DestroyedTargetStopsTheCameraWithoutACrash) {
  TestWorld w;
  w.loadJson("S", kOrbit);
  w.step();
  // The target doesn't move before it goes, so the camera should hold this position through the
  // removal as well.
  Vec3 p = w.at("/Cam").position();
  w.engine().destroy(w.at("/Target"));
  w.step(3);
  expectVecNear(w.at("/Cam").position(), p);
}

// ------------------------------------------------------- SmoothFollowCam --

TEST(SmoothFollowCamTest, TurnsTheShortWayAndEasesItsHeight) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
    {"name": "Target", "rotation": [0, 350, 0]},
    {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "SmoothFollowCam", "target": "/Target"}]}
  ]})");
  w.step();
  // heading 0 -> 350 with factor 3/60: -0.5 degrees, not +17.5.
  float heading = -0.5f;
  // The height eases from 0 toward 5 by 2/60 of the gap, about 0.167 in the first frame.
  float y = 5.0f * 2.0f / 60.0f;
  SceneObject& cam = w.at("/Cam");
  EXPECT_NEAR(math::wrap360(cam.eulerAngles().y), 359.5f, 0.05f);
  // The distance of 10 is horizontal only, so y is replaced by the eased height.
  Vec3 expected = -(math::euler(0.0f, heading, 0.0f) * math::kForward) * 10.0f;
  expected.y = y;
  expectVecNear(cam.position(), expected);
  // It looks at the target.
  expectVecNear(cam.forward(), glm::normalize(Vec3(0.0f) - cam.position()));
}

TEST(SmoothFollowCamTest, DestroyedTargetIsSkipped) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [{"name": "Target"},
    {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "SmoothFollowCam", "target": "/Target"}]}]})");
  w.step();
  w.engine().destroy(w.at("/Target"));
  w.step();  // removed at the end of this frame
  // Read after the removal frame, since the camera may still ease toward its target during that
  // frame.
  Vec3 p = w.at("/Cam").position();
  w.step(2);
  expectVecNear(w.at("/Cam").position(), p);
}

// ------------------------------------------------------- SmoothMouseLook --

TEST(SmoothMouseLookTest, PinsTheStartOrientationComposedWithTheClampedOffsets) {
  struct Case {
    const char* name;
    int axes;
    float rx, ry;
    float clampedX, clampedY;
    Quat offset;
  };
  // The unused angle is left unclamped: yaw only keeps rotationY at 100, while -400 is folded to
  // -40. Positive pitch turns about minus right, so -70, clamped to -60, becomes +60 about right.
  const Case cases[] = {
      {"both", 0, 30, 100, 30, 60, math::angleAxis(30, math::kUp) * math::angleAxis(60, -math::kRight)},
      {"yaw only", 1, -400, 100, -40, 100, math::angleAxis(-40, math::kUp)},
      {"pitch only", 2, 30, -70, 30, -60, math::angleAxis(60, math::kRight)},
      {"any other value acts as pitch only", 7, 30, 20, 30, 20, math::angleAxis(-20, math::kRight)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.loadJson("S", R"({"objects": [{"name": "Head", "rotation": [0, 45, 0], "components": [
      {"type": "SmoothMouseLook", "axes": )" + std::to_string(c.axes) + R"(, "rotationX": )" +
                        std::to_string(c.rx) + R"(, "rotationY": )" + std::to_string(c.ry) + R"(}]}]})");
    w.step();
    auto& look = w.get<SmoothMouseLook>("/Head");
    EXPECT_FLOAT_EQ(look.rotationX, c.clampedX);
    EXPECT_FLOAT_EQ(look.rotationY, c.clampedY);
    // The start yaw of 45 comes first and the offset is applied within it. Overwriting the
    // rotation below shows that the component composes from the stored start, not from the current
    // rotation.
    expectSameRotation(w.at("/Head").localRotation(), math::euler(0, 45, 0) * c.offset);
    // Re-pinned every frame.
    w.at("/Head").setLocalRotation(math::identity());
    w.step();
    expectSameRotation(w.at("/Head").localRotation(), math::euler(0, 45, 0) * c.offset);
  }
}

TEST(SmoothMouseLookTest, PositivePitchTiltsUp) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [{"name": "Head", "components": [{"type": "SmoothMouseLook", "rotationY": 30}]}]})");
  w.step();
  // A tilt of 30 degrees gives the forward vector a y of 0.5; a wrong sign would make it -0.5.
  EXPECT_GT(w.at("/Head").forward().y, 0.4f);
}

// ---------------------------------------------------------- CameraRotate --

class CameraRotateTest : public ::testing::Test {
 protected:
  // The text is placed right after the type, so extra fields must start with a comma; an empty
  // string leaves the defaults. A test may call this repeatedly, since rot() looks the component
  // up afresh.
  void open(const std::string& fields) {
    w.loadJson("S", R"({"objects": [{"name": "Cam", "position": [0, 0, -5], "components": [
      {"type": "CameraRotate")" + fields + R"(}]}]})");
  }
  CameraRotate& rot() { return w.get<CameraRotate>("/Cam"); }
  Input& in() { return w.engine().input(); }
  TestWorld w;
};

TEST_F(CameraRotateTest, InitCreatesOneCamTargetInFrontEvenThoughItRunsTwice) {
  open("");
  w.step();
  auto targets = std::vector<SceneObject*>();
  for (const auto& r : w.engine().roots())
    if (r->name() == "Cam Target") targets.push_back(r.get());
  ASSERT_EQ(targets.size(), 1u);
  // The camera stands at z = -5 and the target is placed 5 units ahead of it, at the origin.
  expectVecNear(targets[0]->position(), Vec3(0, 0, 0));
  EXPECT_EQ(rot().targetObject.get(), targets[0]);
  // Disabled and enabled again: Init runs, the same target stays.
  rot().setEnabled(false);
  rot().setEnabled(true);
  w.step();
  EXPECT_EQ(rot().targetObject.get(), targets[0]);
  // The camera and its one target; a second Init that made another would give three roots.
  EXPECT_EQ(w.engine().roots().size(), 2u);
}

TEST_F(CameraRotateTest, IdleCirclingStartsOnThe51stIdleFrame) {
  open("");
  // The first frame, which also runs Init, already counts as idle, so these 50 use up the wait
  // exactly.
  w.step(50);
  EXPECT_FLOAT_EQ(rot().xDeg, 0.0f);
  w.step();
  EXPECT_GT(rot().xDeg, 0.0f);
  // 0.02 x 0.005 ramp: idleSmooth 0.0001, xDeg 200 x 0.001 x 0.0001.
  EXPECT_NEAR(rot().idleSmooth, 0.0001f, 1e-7f);
  EXPECT_NEAR(rot().xDeg, 0.00002f, 1e-8f);
}

TEST_F(CameraRotateTest, RotateOnOffZeroNeverCircles) {
  open(R"(, "rotateOnOff": 0)");
  // Six times the idle wait, so the circling is off and not merely delayed.
  w.step(300);
  EXPECT_FLOAT_EQ(rot().xDeg, 0.0f);
}

TEST_F(CameraRotateTest, OrbitDragRestartsTheIdleCount) {
  open("");
  w.step(60);
  EXPECT_GT(rot().xDeg, 0.0f);
  in().setMouseButton(0, true);
  in().setAxis("Mouse X", 1.0f);
  w.step();
  in().setMouseButton(0, false);
  EXPECT_FLOAT_EQ(rot().idleTimer, 0.0f);
  EXPECT_FLOAT_EQ(rot().idleSmooth, 0.0f);
  // Taken after the drag, which may turn the camera itself. The yaw must then hold for a full 50
  // frames and move again on the next.
  float x = rot().xDeg;
  w.step(50);
  EXPECT_FLOAT_EQ(rot().xDeg, x);
  w.step();
  EXPECT_GT(rot().xDeg, x);
}

TEST_F(CameraRotateTest, ZoomStepsAreProportionalToTheDistanceAndClamped) {
  struct Case {
    const char* name;
    bool zoomDrag;
    float axis;
    std::vector<float> desired;  // after each frame
  };
  // A scroll of 1 takes off 80% of the distance: 10 becomes 2, then 0.4, which is raised to the
  // minimum of 0.6. A scroll of -1 adds 80%: 18, then 32.4, capped at 20. The drag takes 10% a
  // frame: 9, then 8.1.
  const Case cases[] = {
      {"scroll 1 from 10, then again", false, 1.0f, {2.0f, 0.6f}},
      {"scroll -1 from 10 is capped at 20", false, -1.0f, {18.0f, 20.0f}},
      {"zoom drag, Mouse Y 1", true, 1.0f, {9.0f, 8.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(R"(, "averageDistance": 10)");
    w.step();  // Init and one idle frame
    ASSERT_FLOAT_EQ(rot().desiredDistance, 10.0f);
    // The zoom drag is button 2 with Alt and Control held.
    if (c.zoomDrag) {
      in().setMouseButton(2, true);
      in().setKey(Key::LeftAlt, true);
      in().setKey(Key::LeftControl, true);
    }
    for (float expected : c.desired) {
      Quat before = w.at("/Cam").rotation();
      in().setAxis(c.zoomDrag ? "Mouse Y" : "Mouse ScrollWheel", c.axis);
      w.step();
      EXPECT_NEAR(rot().desiredDistance, expected, 1e-4f);
      // The drag must zoom only and not orbit as well.
      if (c.zoomDrag) expectSameRotation(w.at("/Cam").rotation(), before);
    }
    in().setMouseButton(2, false);
    in().setKey(Key::LeftAlt, false);
    in().setKey(Key::LeftControl, false);
  }
}

TEST_F(CameraRotateTest, CameraSitsCurrentDistanceBehindTheTargetAlongItsRotation) {
  open(R"(, "averageDistance": 5, "targetOffset": [0, 1, 0])");
  w.step();
  auto& r = rot();
  Vec3 target = r.targetObject->position();
  // The offset is subtracted in world axes, so a y of 1 puts the camera one unit lower. The
  // component's own rotation and distance are used, so the check doesn't depend on how far they
  // have eased.
  expectVecNear(w.at("/Cam").position(), target - (r.rotation * math::kForward * r.currentDistance + Vec3(0, 1, 0)));
}

// The chase camera 10 m behind a player who stands 5 m in front of a wall:
// it comes round in front of the wall (never inside it or behind it), and
// when the wall goes it backs out to its full distance over a second or so,
// not in one jump. Without a wall it keeps its distance throughout.
TEST(SmoothFollowCamTest, AWallBetweenTheCameraAndThePlayerPullsItInFrontAndItEasesBackOut) {
  struct Case {
    bool wall;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.wall ? "wall" : "open");
    TestWorld w;
    // Declared after the world, so it is destroyed before the engine it refers to.
    PhysicsBullet physics{w.engine()};
    w.loadJson("S", std::string(R"({"objects": [
      {"name": "Player", "position": [0, 0, 0], "components": [{"type": "Collider", "size": [1, 2, 1], "center": [0, 1, 0]}]},
      {"name": "Wall", "active": )") + (c.wall ? "true" : "false") + R"(, "position": [0, 3, -5],
       "components": [{"type": "Collider", "size": [20, 6, 1]}]},
      {"name": "Cam", "position": [0, 4, -10], "components": [{"type": "SmoothFollowCam", "target": "/Player",
        "distance": 10, "height": 4, "pivotHeight": 1.5, "clearance": 0.3}]}]})");
    physics.attach();
    SceneObject& cam = w.at("/Cam");
    // The wall's near face is at z = -4.5 (centre -5, half thickness 0.5), and the 0.3 clearance
    // puts the limit at -4.2. It is checked from the first frame, although the camera starts at
    // -10 behind the wall, so the pull-in must be immediate.
    for (int i = 0; i < 30; ++i) {
      w.step();
      if (c.wall)
        EXPECT_GT(cam.position().z, -4.5f + 0.3f - 0.01f) << "frame " << i << ": in front of the wall";
      else
        EXPECT_NEAR(cam.position().z, -10.0f, 0.01f);
    }
    if (!c.wall) continue;
    // The camera looks toward the player from where it stands.
    Vec3 toPlayer = glm::normalize(w.at("/Player").position() + Vec3(0.0f, 1.0f, 0.0f) - cam.position());
    EXPECT_GT(glm::dot(cam.forward(), toPlayer), 0.95f);
    w.at("/Wall").setActive(false);
    w.step();
    // One frame after the wall goes, the camera must still be near -4.2; a jump would land at -10.
    // Three seconds later it is back, with a reach of 1, its full distance.
    EXPECT_GT(cam.position().z, -6.0f) << "it eases out, no jump";
    w.run(3.0);
    EXPECT_NEAR(cam.position().z, -10.0f, 0.05f);
    EXPECT_FLOAT_EQ(w.get<SmoothFollowCam>("/Cam").reach(), 1.0f);
  }
}

// A counted blow shakes the chase camera (a scene relay calls "shake"): it
// leaves its spot at once, by no more than the jolt's size, and is back on
// it once the shake has run out.
TEST(SmoothFollowCamTest, AShakeJoltsTheViewAndDiesAway) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
    {"name": "Player", "position": [0, 0, 0]},
    {"name": "Cam", "position": [0, 4, -10], "components": [{"type": "SmoothFollowCam", "target": "/Player",
      "distance": 10, "height": 4}]}]})");
  SceneObject& cam = w.at("/Cam");
  // The easing has to be over before the rest position is read, because the last check allows only
  // 0.0001 of difference.
  w.run(8.0);  // settled on its spot
  Vec3 rest = cam.position();
  auto& follow = w.get<SmoothFollowCam>("/Cam");
  // Finds the operation by name in the type registry, so the test also fails if it is no longer
  // registered.
  const OpInfo* op = w.engine().types().findByType(std::type_index(typeid(SmoothFollowCam)))->findOp("shake");
  ASSERT_NE(op, nullptr) << "scenes call it by name";
  op->call(follow, OpArg{});
  float most = 0.0f;
  for (int i = 0; i < 10; ++i) {
    w.step();
    // Keeps the largest offset of the ten frames, as a single frame could pass close to the rest
    // position.
    most = std::max(most, glm::length(cam.position() - rest));
  }
  EXPECT_GT(most, 0.03f);
  EXPECT_LE(most, SmoothFollowCam::kShakeMetres * 1.5f);
  w.run(0.5);
  EXPECT_LT(glm::length(cam.position() - rest), 1e-4f);
}

}  // namespace
}  // namespace snow::test
