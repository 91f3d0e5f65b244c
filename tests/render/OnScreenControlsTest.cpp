// The on-screen driving controls through the real UI: a press held on the
// gas pedal through ImGui's IO drives the truck forward in a small scene
// with real physics; the wheel dragged round its hub steers. Skips when no
// window can be had.
#include <gtest/gtest.h>

#include <memory>

#include "physics/PhysicsBullet.h"
#include "physics/TruckController.h"
#include "platform/Input.h"
#include "platform/Ui.h"
#include "render/RendererGl.h"
#include "render/WindowFixture.h"
#include "support/TestWorld.h"
#include "ui/UiImGui.h"

namespace snow::test {
namespace {

constexpr int kW = 320, kH = 180;

// A truck on a ground slab, the pedal bottom right, the wheel bottom left,
// and a pause cover that can be put over the pedal.
const char* kScene = R"({
  "materials": {"truck": {"color": [0.9, 0.1, 0.1, 1]}},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 6, -14], "rotation": [15, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
    {"name": "Truck", "position": [0, 0.9, 0],
     "components": [{"type": "Collider", "size": [2.4, 1.8, 6]}, {"type": "RigidBody", "mass": 900},
                    {"type": "TruckController"}, {"type": "MeshRenderer", "mesh": "cube", "materials": ["truck"]}]},
    {"name": "Gas", "components": [{"type": "HoldButton", "axis": "Throttle", "value": 1, "label": "GAS",
                                    "rect": [0.85, 0.55, 0.12, 0.4], "layer": 3}]},
    {"name": "Wheel", "components": [{"type": "SteeringWheel", "rect": [0.02, 0.5, 0.27, 0.48], "layer": 3}]},
    {"name": "Cover", "active": false,
     "components": [{"type": "Panel", "layer": 10, "rect": [0, 0, 1, 1], "color": [0, 0, 0, 0.6]}]}
  ]})";

class OnScreenControlsWindow : public WindowFixture {
 protected:
  void SetUp() override {
    openWindowOrSkip(kW, kH);
    if (!ui) return;
    ui->input = &w.engine().input();
    w.loadJson("S", kScene);
    physics.attach();
    // The windowed run's presenter with the test's pointer, whose presses
    // are seen once, as the input layer's end of frame has it.
    w.engine().present = [this] {
      presenter->present(w.engine(), pointer, {}, true);
      for (bool& p : pointer.pressed) p = false;
    };
    w.step();
  }
  void TearDown() override {
    if (ui) ui->input = nullptr;
    w.engine().present = nullptr;
    closeWindow();
  }

  void pointAt(float fx, float fy) {
    pointer.inside = true;
    pointer.x = fx * kW;
    pointer.y = fy * kH;
  }
  void press() { pointer.down[0] = pointer.pressed[0] = true; }
  void letGo() { pointer.down[0] = false; }
  float truckZ() { return w.at("/Truck").position().z; }
  float throttle() { return w.engine().input().axis("Throttle"); }

  PhysicsBullet physics{w.engine()};
  Pointer pointer;
};

TEST_F(OnScreenControlsWindow, HoldingTheGasPedalDrivesTheTruckForwardAndLettingGoStopsTheThrottle) {
  struct Case {
    const char* name;
    bool covered;  // the pause cover over the pedal shields it
    bool drives;
  };
  const Case cases[] = {{"plain", false, true}, {"under a cover", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.loadJson("S", kScene);
    w.at("/Cover").setActive(c.covered);
    w.step(60);  // the truck settles on its springs
    float z0 = truckZ();
    pointAt(0.91f, 0.75f);
    w.step();  // hover
    press();
    w.step(60);  // a second held
    EXPECT_EQ(w.get<HoldButton>("/Gas").held(), c.drives);
    EXPECT_FLOAT_EQ(throttle(), c.drives ? 1.0f : 0.0f);
    if (c.drives) {
      EXPECT_GT(truckZ() - z0, 1.2f) << "a second of full throttle";
      EXPECT_GT(w.get<TruckController>("/Truck").speed(), 2.5f);
    } else {
      EXPECT_NEAR(truckZ(), z0, 0.05f);
    }
    letGo();
    w.step();
    EXPECT_FALSE(w.get<HoldButton>("/Gas").held());
    EXPECT_FLOAT_EQ(throttle(), 0.0f) << "nothing left pressed after the pass that saw the release";
    float speed = w.get<TruckController>("/Truck").speed();
    w.step(30);
    EXPECT_LE(w.get<TruckController>("/Truck").speed(), speed) << "coasting, not driven";
  }
}

TEST_F(OnScreenControlsWindow, ThePressStaysOnThePedalWhenThePointerSlidesOff) {
  pointAt(0.91f, 0.75f);
  w.step();
  press();
  w.step();
  pointAt(0.5f, 0.3f);  // slid off onto the scene
  w.step(3);
  EXPECT_TRUE(w.get<HoldButton>("/Gas").held());
  EXPECT_FLOAT_EQ(throttle(), 1.0f);
  letGo();
  w.step();
  EXPECT_FLOAT_EQ(throttle(), 0.0f);
}

TEST_F(OnScreenControlsWindow, DraggingTheWheelRoundItsHubSteersAndLettingGoReleasesIt) {
  // The wheel's centre and radius in fractions of the screen.
  const float cx = 0.02f + 0.27f / 2.0f, cy = 0.5f + 0.48f / 2.0f;
  const float r = 0.48f * kH / 2.0f;
  auto at = [&](float dx, float dy) { pointAt(cx + dx * r / kW, cy + dy * r / kH); };
  at(0.0f, -0.8f);  // the top of the rim
  w.step();
  press();
  w.step();
  at(0.57f, -0.57f);  // 45 degrees clockwise
  w.step();
  at(0.8f, 0.0f);  // 90
  w.step();
  auto& wheel = w.get<SteeringWheel>("/Wheel");
  EXPECT_TRUE(wheel.held());
  EXPECT_NEAR(wheel.angle(), 90.0f, 1.0f);
  EXPECT_NEAR(w.engine().input().axis("Steer"), 90.0f / 135.0f, 0.01f);
  // The spring runs on ImGui's real frame time, which may be microseconds
  // here: only its direction is checked (its rate is unit-tested).
  float turned = wheel.angle();
  letGo();
  w.step();
  EXPECT_FALSE(wheel.held());
  EXPECT_LE(wheel.angle(), turned) << "springing back";
  EXPECT_GE(wheel.angle(), 0.0f);
}

}  // namespace
}  // namespace snow::test
