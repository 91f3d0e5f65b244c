// The on-screen driving controls as pure logic: what a held pedal, wheel or
// joystick adds to the input axes, and that nothing stays pressed once the
// pointer lets go, the control is hidden or the scene changes.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Ui.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kControls = R"({"objects": [
  {"name": "Car", "children": [
    {"name": "Gas", "components": [{"type": "HoldButton", "axis": "Throttle", "value": 1, "rect": [0.8, 0.6, 0.1, 0.3]}]},
    {"name": "Brake", "components": [{"type": "HoldButton", "axis": "Throttle", "value": -1, "rect": [0.7, 0.7, 0.1, 0.2]}]},
    {"name": "Left", "components": [{"type": "HoldButton", "axis": "Steer", "value": -1, "rect": [0.0, 0.7, 0.1, 0.2]}]},
    {"name": "Wheel", "components": [{"type": "SteeringWheel", "rect": [0.0, 0.6, 0.2, 0.35]}]}]},
  {"name": "Robo", "children": [
    {"name": "Stick", "components": [{"type": "Joystick", "rect": [0.0, 0.6, 0.2, 0.35]}]}]}
]})";

class OnScreenControls : public ::testing::Test {
 protected:
  void SetUp() override {
    w.loadJson("S", kControls);
    // Where the windowed run's UI pass writes the held axes: after the late
    // updates, before the frame ends.
    w.engine().present = [this] { writeHeldAxes(w.engine().liveComponents(), in()); };
    w.step();
  }
  Input& in() { return w.engine().input(); }
  HoldButton& hold(const char* path) { return w.get<HoldButton>(path); }
  TestWorld w;
};

TEST_F(OnScreenControls, HeldButtonsAddTheirValuesToTheirAxes) {
  struct Case {
    const char* name;
    bool gas, brake, left;
    float throttle, steer;
  };
  const Case cases[] = {
      {"nothing held", false, false, false, 0.0f, 0.0f},
      {"gas", true, false, false, 1.0f, 0.0f},
      {"brake", false, true, false, -1.0f, 0.0f},
      {"gas and brake cancel", true, true, false, 0.0f, 0.0f},
      {"gas and left", true, false, true, 1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hold("/Car/Gas").setHeld(c.gas);
    hold("/Car/Brake").setHeld(c.brake);
    hold("/Car/Left").setHeld(c.left);
    w.step();
    EXPECT_FLOAT_EQ(in().axis("Throttle"), c.throttle);
    EXPECT_FLOAT_EQ(in().axis("Steer"), c.steer);
  }
}

TEST_F(OnScreenControls, HeldAxesAddToKeysAndTheBotWithoutOverwritingThem) {
  // The keyboard and the autoplay bot set "Vertical"; the joystick adds.
  in().setAxis("Vertical", 1.0f);
  w.get<Joystick>("/Robo/Stick").hold(Vec2(0.0f, -1.0f));  // straight up
  w.step();
  EXPECT_FLOAT_EQ(in().axis("Vertical"), 2.0f);
  w.get<Joystick>("/Robo/Stick").release();
  w.step();
  EXPECT_FLOAT_EQ(in().axis("Vertical"), 1.0f) << "the key's value survives the pass";
  in().setAxis("Vertical", 0.0f);
  EXPECT_FLOAT_EQ(in().axis("Vertical"), 0.0f);
}

TEST_F(OnScreenControls, NothingStaysPressedAfterLettingGoHidingOrReloading) {
  struct Case {
    const char* name;
    void (*letGo)(TestWorld&);
  };
  const Case cases[] = {
      {"pointer let go", [](TestWorld& t) { t.get<HoldButton>("/Car/Gas").setHeld(false); }},
      {"controls hidden while held", [](TestWorld& t) { t.at("/Car").setActive(false); }},
      {"scene reloaded", [](TestWorld& t) {
       t.loadJson("S", kControls);
       // Cleared by the load itself, before any pass of the new scene.
       EXPECT_FLOAT_EQ(t.engine().input().axis("Throttle"), 0.0f);
     }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.loadJson("S", kControls);
    hold("/Car/Gas").setHeld(true);
    w.step();
    ASSERT_FLOAT_EQ(in().axis("Throttle"), 1.0f);
    c.letGo(w);
    // The frame's UI pass rewrites the held part: the next frame's updates
    // see nothing held.
    w.step();
    EXPECT_FLOAT_EQ(in().axis("Throttle"), 0.0f);
    EXPECT_FALSE(hold("/Car/Gas").held());
    w.at("/Car").setActive(true);
    w.step();
    EXPECT_FALSE(hold("/Car/Gas").held()) << "shown again, it waits for a new press";
    EXPECT_FLOAT_EQ(in().axis("Throttle"), 0.0f);
  }
}

TEST(SteeringWheel, TurningThePointerRoundTheHubMapsToSteer) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // pointer offsets from the centre, in radii, y down
    float value;
  };
  const float s = 0.70710678f;
  const Case cases[] = {
      {"grab only", {{0, -1}}, 0.0f},
      {"top to right: a quarter turn clockwise", {{0, -1}, {s, -s}, {1, 0}}, 90.0f / 135.0f},
      {"top to left", {{0, -1}, {-s, -s}, {-1, 0}}, -90.0f / 135.0f},
      {"past full lock stops at 1", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}, 1.0f},
      {"grabbed anywhere on the rim, the sweep counts", {{1, 0}, {s, s}}, 45.0f / 135.0f},
      // Going up the left side crosses atan2's seam at 180 degrees.
      {"across the left seam", {{-1, 0.2f}, {-1, -0.2f}}, 2.0f * 11.3099325f / 135.0f},
      // Through the hub: no jump, the sweep restarts where it comes out.
      {"through the dead hub", {{0, -1}, {0, -0.1f}, {0, 0.1f}, {0, 1}}, 0.0f},
      {"more than a turn in small steps", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteeringWheel wheel;
    for (Vec2 p : c.path) wheel.hold(p);
    EXPECT_NEAR(wheel.axisValue(), c.value, 1e-4f);
    EXPECT_TRUE(wheel.held());
  }
}

// Steering with the keys or a pad while nobody touches the wheel: the wheel
// on screen turns with that steering (at its spring's pace) and back, but
// writes nothing of it, so the truck is not steered twice.
TEST(SteeringWheel, KeyAndPadSteeringTurnTheDrawnWheelOnly) {
  struct Step {
    float otherSteer, seconds, shown;
  };
  const Step steps[] = {{1.0f, 0.1f, 72.0f}, {1.0f, 0.2f, 135.0f}, {-0.5f, 0.1f, 63.0f},
                        {-0.5f, 0.5f, -67.5f}, {0.0f, 0.5f, 0.0f}};
  SteeringWheel wheel;
  for (const Step& s : steps) {
    wheel.advance(s.seconds, s.otherSteer);
    EXPECT_NEAR(wheel.shownAngle(), s.shown, 1e-3f) << s.otherSteer << " for " << s.seconds;
    EXPECT_FLOAT_EQ(wheel.axisValue(), 0.0f);
  }
  // Held, it shows where the finger turned it, whatever the keys say.
  wheel.hold(Vec2(0, -1));
  wheel.hold(Vec2(1, 0));
  wheel.advance(0.1f, -1.0f);
  EXPECT_FLOAT_EQ(wheel.shownAngle(), wheel.angle());
  EXPECT_GT(wheel.angle(), 80.0f);
}

TEST(SteeringWheel, LetGoItSpringsBackToTheCentreAndNoFurther) {
  SteeringWheel wheel;  // 135 degrees of lock, back at 720 degrees a second
  wheel.hold(Vec2(0, -1));
  wheel.hold(Vec2(1, 0));
  wheel.hold(Vec2(0, 1));  // 135: full right
  wheel.advance(0.5f);
  EXPECT_FLOAT_EQ(wheel.angle(), 135.0f) << "a held wheel stays turned";
  wheel.release();
  wheel.advance(0.1f);
  EXPECT_NEAR(wheel.angle(), 63.0f, 1e-3f);
  wheel.advance(0.1f);
  EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
  EXPECT_FLOAT_EQ(wheel.axisValue(), 0.0f);
  wheel.advance(0.1f);
  EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
  // A new grab starts a new sweep: the old pointer angle is forgotten.
  wheel.hold(Vec2(-1, 0));
  EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
}

TEST_F(OnScreenControls, TheWheelWritesSteerWhileItSpringsBackAndCentresWhenHidden) {
  auto& wheel = w.get<SteeringWheel>("/Car/Wheel");
  wheel.hold(Vec2(0, -1));
  wheel.hold(Vec2(-1, 0));  // 90 left
  w.step();
  EXPECT_NEAR(in().axis("Steer"), -90.0f / 135.0f, 1e-4f);
  wheel.release();
  wheel.advance(0.05f);  // 36 degrees back
  w.step();
  EXPECT_NEAR(in().axis("Steer"), -54.0f / 135.0f, 1e-4f);
  w.at("/Car").setActive(false);
  EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
  w.step();
  EXPECT_FLOAT_EQ(in().axis("Steer"), 0.0f);
}

TEST(Joystick, TheKnobStaysInItsBaseAndHasADeadZone) {
  struct Case {
    Vec2 pointer;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{0, -1}, 0.0f, 1.0f},        // up is forward
      {{0, 0.5f}, 0.0f, -0.4318182f},  // (0.5 - 0.12) / 0.88 back
      {{3, 0}, 1.0f, 0.0f},         // beyond the rim: the knob stops on it
      {{0.56f, 0}, 0.5f, 0.0f},
      {{0.1f, -0.1f}, 0.0f, 0.0f},  // a resting thumb
      {{-2, -2}, -0.6671668f, 0.6671668f},  // on the rim at 45 degrees: 0.7071 each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
    Joystick stick;
    stick.hold(c.pointer);
    EXPECT_LE(glm::length(stick.knob()), 1.0f + 1e-6f);
    EXPECT_NEAR(stick.horizontal(), c.horizontal, 1e-4f);
    EXPECT_NEAR(stick.vertical(), c.vertical, 1e-4f);
    stick.release();
    EXPECT_FLOAT_EQ(stick.horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick.vertical(), 0.0f);
  }
}

}  // namespace
}  // namespace snow::test
