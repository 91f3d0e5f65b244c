// The robot's right-hand inverse kinematics (IKHandling through the
// animator's two-bone pass), the forearm aim with its offset, the direction
// arrows' look-at, and the screen log lines.
#include <gtest/gtest.h>

#include "support/Near.h"

#include "effects/AimScript.h"
#include "effects/IKHandling.h"
#include "effects/MyLookAt.h"
#include "platform/Animator.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// A robot with a bent right arm: shoulder at (0, 2, 0), elbow 1 unit along
// +x, hand 1 unit along +z from the elbow, so the animated hand is at
// (1, 2, 1) and the arm reaches 2 units from the shoulder.
std::string robotScene(float weight, bool ikEnabled, Vec3 goal) {
  char buf[2048];
  std::snprintf(buf, sizeof buf, R"({"objects": [
    {"name": "Goal", "position": [%g, %g, %g]},
    {"name": "Robot", "components": [
      {"type": "Animator", "parameters": {"isShowering": false},
       "rightUpperArm": "/Robot/UpperArm", "rightLowerArm": "/Robot/UpperArm/LowerArm",
       "rightHand": "/Robot/UpperArm/LowerArm/Hand"},
      {"type": "IKHandling", "enabled": %s, "IKWeight": %g, "IKTarget": "/Goal"}],
     "children": [{"name": "UpperArm", "position": [0, 2, 0], "children": [
       {"name": "LowerArm", "position": [1, 0, 0], "children": [
         {"name": "Hand", "position": [0, 0, 1]}]}]}]}]})",
                goal.x, goal.y, goal.z, ikEnabled ? "true" : "false", weight);
  return buf;
}

const Vec3 kShoulder{0, 2, 0};
const Vec3 kAnimatedHand{1, 2, 1};

TEST(IKHandlingTest, WeightBlendsTheHandBetweenItsAnimatedPlaceAndTheGoal) {
  struct Case {
    const char* name;
    float weight;
    Vec3 goal;
    Vec3 hand;
  };
  const Vec3 reachable{0, 2, 1.5f};
  const Vec3 far{5, 2, 5};
  const float reach = 2.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {"weight 0 leaves the animation", 0.0f, reachable, kAnimatedHand},
      {"weight 0.5 halfway", 0.5f, reachable, (kAnimatedHand + reachable) * 0.5f},
      {"weight 1 on the goal", 1.0f, reachable, reachable},
      {"out of reach: arm straight toward the goal", 1.0f, far, kShoulder + Vec3(reach, 0, reach)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.loadJson("S", robotScene(c.weight, true, c.goal));
    // Several frames: the solve starts from the animated pose every frame
    // and must not creep further toward the goal.
    w.step(10);
    expectVecNear(w.at("/Robot/UpperArm/LowerArm/Hand").position(), c.hand);
    // The bones keep their lengths.
    EXPECT_NEAR(glm::length(w.at("/Robot/UpperArm/LowerArm").position() - kShoulder), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(w.at("/Robot/UpperArm/LowerArm/Hand").position() -
                            w.at("/Robot/UpperArm/LowerArm").position()),
                1.0f, 1e-4f);
  }
}

TEST(IKHandlingTest, DisablingTheBehaviourGivesTheHandBackToTheAnimation) {
  TestWorld w;
  w.loadJson("S", robotScene(1.0f, false, {0, 2, 1.5f}));
  w.step(3);
  expectVecNear(w.at("/Robot/UpperArm/LowerArm/Hand").position(), kAnimatedHand);
  auto& ik = w.get<IKHandling>("/Robot");
  ik.setEnabled(true);
  w.step(2);
  expectVecNear(w.at("/Robot/UpperArm/LowerArm/Hand").position(), {0, 2, 1.5f});
  EXPECT_EQ(ik.anim, &w.get<Animator>("/Robot"));
  ik.setEnabled(false);
  w.step(2);
  expectVecNear(w.at("/Robot/UpperArm/LowerArm/Hand").position(), kAnimatedHand);
}

TEST(IKHandlingTest, NoTargetLeavesTheHandToTheAnimation) {
  TestWorld w;
  std::string scene = robotScene(1.0f, true, {0, 2, 1.5f});
  const std::string ref = R"("IKTarget": "/Goal")";
  scene.replace(scene.find(ref), ref.size(), R"("IKTarget": null)");
  w.loadJson("S", scene);
  w.step(3);
  expectVecNear(w.at("/Robot/UpperArm/LowerArm/Hand").position(), kAnimatedHand);
}

TEST(IKHandlingTest, TheHandFollowsAMovingTarget) {
  TestWorld w;
  w.loadJson("S", robotScene(1.0f, true, {0, 2, 1.5f}));
  w.step();
  w.at("/Goal").setPosition({0.5f, 2.5f, 1.0f});
  w.step();
  expectVecNear(w.at("/Robot/UpperArm/LowerArm/Hand").position(), {0.5f, 2.5f, 1.0f});
}

// A character whose forearm hangs under a turned upper arm, aiming at a
// target up and to the side.
std::string aimScene(Vec3 offset) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, R"({"objects": [
    {"name": "Target", "position": [3, 2, 5]},
    {"name": "Char", "position": [1, 0, 0], "rotation": [0, 30, 0], "components": [
      {"type": "Animator", "rightLowerArm": "/Char/Arm/Forearm"},
      {"type": "AimScript", "Target": "/Target", "Offset": [%g, %g, %g]}],
     "children": [{"name": "Arm", "position": [0, 1.5, 0], "rotation": [10, 20, 0],
                   "children": [{"name": "Forearm", "position": [0.3, 0, 0]}]}]}]})",
                offset.x, offset.y, offset.z);
  return buf;
}

TEST(AimScriptTest, ForearmAimsAtTheTargetThenTurnsByTheOffsetInItsOwnFrame) {
  struct Case {
    Vec3 offset;
    Vec3 forwardInAimFrame;  // where the forearm's forward ends, in the aimed frame
    Vec3 upInAimFrame;
  };
  const Case cases[] = {
      {{0, 0, 0}, math::kForward, math::kUp},
      {{0, 90, 0}, math::kRight, math::kUp},  // a quarter turn about its own up axis
      {{90, 0, 0}, -math::kUp, math::kForward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y << "," << c.offset.z);
    TestWorld w;
    w.loadJson("S", aimScene(c.offset));
    w.step(2);
    SceneObject& forearm = w.at("/Char/Arm/Forearm");
    EXPECT_EQ(w.get<AimScript>("/Char").chest, &forearm);
    Vec3 line = w.at("/Target").position() - forearm.position();
    Quat aimed = math::lookRotation(line, math::kUp);
    expectVecNear(forearm.forward(), aimed * c.forwardInAimFrame);
    expectVecNear(forearm.up(), aimed * c.upInAimFrame);
  }
}

TEST(AimScriptTest, ZeroOffsetPointsTheForearmExactlyAtTheTarget) {
  TestWorld w;
  w.loadJson("S", aimScene({0, 0, 0}));
  w.step();
  SceneObject& forearm = w.at("/Char/Arm/Forearm");
  EXPECT_LT(math::angleBetween(forearm.forward(), w.at("/Target").position() - forearm.position()), 0.05f);
  // The aim is redone each frame after the pose: the target moves, the arm follows.
  w.at("/Target").setPosition({-4, 1, 2});
  w.step();
  EXPECT_LT(math::angleBetween(forearm.forward(), w.at("/Target").position() - forearm.position()), 0.05f);
}

TEST(MyLookAtTest, ArrowFacesItsTargetEveryFrameAndStaysPutWithoutOne) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [
    {"name": "Point", "position": [10, 0, 10]},
    {"name": "Arrow", "position": [0, 1, 0], "rotation": [0, 45, 0], "components": [{"type": "MyLookAt"}]}]})");
  auto& look = w.get<MyLookAt>("/Arrow");
  SceneObject& arrow = w.at("/Arrow");
  w.step(3);
  expectVecNear(arrow.eulerAngles(), {0, 45, 0}, 1e-2f);  // no target: untouched
  look.target = &w.at("/Point");
  w.step();
  EXPECT_LT(math::angleBetween(arrow.forward(), Vec3(10, -1, 10)), 0.05f);
  w.at("/Point").setPosition({-5, 1, 0});
  w.step();
  EXPECT_LT(math::angleBetween(arrow.forward(), Vec3(-5, 0, 0)), 0.05f);
}

TEST(MyTestTest, LogsScreenEnabledOnceAtSceneStartAndEachShowAndHide) {
  TestWorld w;
  w.loadJson("S", R"({"objects": [{"name": "Screen", "components": [{"type": "MyTest"}]},
                                  {"name": "Hidden", "active": false, "components": [{"type": "MyTest"}]}]})");
  w.step(5);
  EXPECT_EQ(w.log().count("info: Screen Enabled"), 1u);
  EXPECT_EQ(w.log().count("info: Screen Disabled"), 0u);
  w.at("/Screen").setActive(false);
  EXPECT_EQ(w.log().count("info: Screen Disabled"), 1u);
  w.at("/Screen").setActive(true);
  w.at("/Hidden").setActive(true);
  EXPECT_EQ(w.log().count("info: Screen Enabled"), 3u);
}

}  // namespace
}  // namespace snow::test
