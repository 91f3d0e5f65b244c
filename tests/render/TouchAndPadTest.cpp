// Fingers and a pad through the real input layer and the real UI: SDL events
// pushed into SDL's queue, polled and fed to SdlInput as the run loop does,
// then the ImGui pass. Two fingers hold the gas pedal and turn the wheel at
// once; the pad's trigger and stick drive the truck; a focus loss lets go.
#include <SDL.h>
#include <gtest/gtest.h>

#include "input/SdlInput.h"
#include "physics/PhysicsBullet.h"
#include "physics/TruckController.h"
#include "platform/Input.h"
#include "platform/Ui.h"
#include "render/WindowFixture.h"

namespace snow::test {
namespace {

constexpr int kW = 320, kH = 180;

const char* kScene = R"({
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 6, -14], "rotation": [15, 0, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
    {"name": "Truck", "position": [0, 0.9, 0],
     "components": [{"type": "Collider", "size": [2.4, 1.8, 6]}, {"type": "RigidBody", "mass": 900},
                    {"type": "TruckController"}, {"type": "MeshRenderer", "mesh": "cube"}]},
    {"name": "Gas", "components": [{"type": "HoldButton", "axis": "Throttle", "value": 1, "label": "GAS",
                                    "rect": [0.85, 0.55, 0.12, 0.4], "layer": 3}]},
    {"name": "Wheel", "components": [{"type": "SteeringWheel", "rect": [0.02, 0.5, 0.27, 0.48], "layer": 3}]},
    {"name": "Horn", "components": [{"type": "Button", "label": "Horn", "rect": [0.45, 0.05, 0.1, 0.1], "layer": 3}]}
  ]})";

class TouchAndPad : public WindowFixture {
 protected:
  void SetUp() override {
    openWindowOrSkip(kW, kH);
    if (!ui) return;
    ui->input = &w.engine().input();
    w.loadJson("S", kScene);
    physics.attach();
    input.setWindowSize(kW, kH);
    // The windowed run's presenter, then the input layer's end of frame.
    w.engine().present = [this] {
      presenter->present(w.engine(), input.pointer(), input.touches(), true);
      input.endFrame();
    };
    w.step(60);  // the truck settles on its springs
  }
  void TearDown() override {
    if (ui) ui->input = nullptr;
    w.engine().present = nullptr;
    closeWindow();
  }
  // One frame of the run loop: the queued events through the input layer, then the frame.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      pumpEvents(input);
      input.beforeFrame(w.engine().input(), 1.0 / 60.0);
      w.step();
    }
  }
  void finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    e.tfinger.windowID = SDL_GetWindowID(renderer->window());
    SDL_PushEvent(&e);
  }
  void padAxis(SDL_GameControllerAxis a, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 42;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = v;
    SDL_PushEvent(&e);
  }
  float axis(const char* name) { return w.engine().input().axis(name); }

  PhysicsBullet physics{w.engine()};
  SdlInput input;
};

TEST_F(TouchAndPad, OneThumbOnTheGasWhileTheOtherTurnsTheWheel) {
  const float cx = 0.02f + 0.27f / 2.0f, cy = 0.5f + 0.48f / 2.0f;
  const float r = 0.48f * kH / 2.0f;
  auto wheelAt = [&](float dx, float dy) { return std::pair(cx + dx * r / kW, cy + dy * r / kH); };
  float z0 = w.at("/Truck").position().z;
  finger(SDL_FINGERDOWN, 1, 0.91f, 0.75f);  // right thumb on the pedal
  auto [tx, ty] = wheelAt(0.0f, -0.8f);
  finger(SDL_FINGERDOWN, 2, tx, ty);  // left thumb on the top of the rim
  frame();
  auto [rx, ry] = wheelAt(0.57f, -0.57f);
  finger(SDL_FINGERMOTION, 2, rx, ry);
  frame();
  auto [qx, qy] = wheelAt(0.8f, 0.0f);
  finger(SDL_FINGERMOTION, 2, qx, qy);
  frame(40);
  EXPECT_TRUE(w.get<HoldButton>("/Gas").held());
  EXPECT_TRUE(w.get<SteeringWheel>("/Wheel").held());
  EXPECT_FLOAT_EQ(axis("Throttle"), 1.0f);
  EXPECT_NEAR(axis("Steer"), 90.0f / 135.0f, 0.02f);
  // Two thirds of a second from a standstill at 3.5 m/s^2.
  EXPECT_GT(w.at("/Truck").position().z - z0, 0.5f) << "driven forward";
  EXPECT_GT(w.at("/Truck").position().x, 0.01f) << "and steered right";
  // The pedal's finger slides off: it keeps the pedal, as the mouse does. Lifted, it lets go.
  finger(SDL_FINGERMOTION, 1, 0.5f, 0.3f);
  frame();
  EXPECT_TRUE(w.get<HoldButton>("/Gas").held());
  finger(SDL_FINGERUP, 1, 0.5f, 0.3f);
  frame();
  EXPECT_FALSE(w.get<HoldButton>("/Gas").held());
  EXPECT_TRUE(w.get<SteeringWheel>("/Wheel").held()) << "the other thumb still turns";
  // Focus lost: the second finger lets go too.
  SDL_Event f{};
  f.type = SDL_WINDOWEVENT;
  f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  f.window.windowID = kOwnWindowEvent;
  SDL_PushEvent(&f);
  frame();
  EXPECT_FALSE(w.get<SteeringWheel>("/Wheel").held());
  EXPECT_FLOAT_EQ(axis("Throttle"), 0.0f);
}

TEST_F(TouchAndPad, ATapOnAButtonPressesItWhenTheFingerLiftsOverIt) {
  auto& horn = w.get<Button>("/Horn");
  // One UI pass by hand, to see the button draw() reports as pressed.
  auto pass = [&] {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type != SDL_WINDOWEVENT) input.handleEvent(e, w.engine().input(), nullptr);
    ui->setPointer(input.pointer());
    ui->setTouches(input.touches());
    Component* pressed = ui->draw(w.engine().liveComponents());
    input.endFrame();
    renderer->present();
    return pressed;
  };
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.1f);
  EXPECT_EQ(pass(), nullptr) << "not on the touch-down";
  finger(SDL_FINGERUP, 5, 0.5f, 0.1f);
  EXPECT_EQ(pass(), &horn);
  // Down on the button, slid off and lifted elsewhere: no press.
  finger(SDL_FINGERDOWN, 6, 0.5f, 0.1f);
  pass();
  finger(SDL_FINGERUP, 6, 0.5f, 0.6f);
  EXPECT_EQ(pass(), nullptr);
}

TEST_F(TouchAndPad, ThePadsTriggerAndStickDriveTheTruck) {
  float z0 = w.at("/Truck").position().z;
  padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  frame(60);
  EXPECT_NEAR(axis("Throttle"), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f);
  EXPECT_GT(w.at("/Truck").position().z - z0, 1.2f);
  EXPECT_GT(w.at("/Truck").position().x, 0.1f);
  padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  frame();
  EXPECT_EQ(axis("Throttle"), 0.0f);
  EXPECT_EQ(axis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace snow::test
