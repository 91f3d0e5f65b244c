// Game controllers and fingers through the real SDL input layer: a virtual
// pad plugged into SDL's joystick layer (so the hot-plug, the mapping and
// the events are SDL's own), and finger events for two fingers at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include "input/SdlInput.h"
#include "platform/Input.h"

namespace snow {
namespace {

// Hit test for the pad tests: no point belongs to the UI, so nothing sent through pump() is held
// back on its account.
bool nothingIsUi(float, float) { return false; }
bool leftHalfIsUi(float x, float) { return x < 640.0f; }

// A pad plugged in through SDL's virtual joysticks: SDL gives it its
// standard game-controller mapping and sends the device and button events.
class VirtualPad : public ::testing::Test {
 protected:
  // The order matters. Attaching only queues SDL's device-added event, so pump() must run before
  // openPads() can be 1, and SDL_JoystickFromInstanceID finds only joysticks that are already
  // open.
  void SetUp() override {
    // Where SDL cannot start its controller subsystem the tests are skipped, not failed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test pad";
    index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(sdl.openPads(), 1) << "the device-added event opened the pad";
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joystick, nullptr);
  }
  // Runs after a skipped or failed SetUp too, hence the check on index. The pump after the detach
  // hands the removal to the input layer while the subsystem is still up.
  void TearDown() override {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    pump();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // What arrived goes through the input layer, as the run loop does.
  void pump() {
    // A value set on a virtual joystick is only stored; SDL turns it into events at the next
    // update. Without this step the poll below could find nothing to pass on.
    SDL_GameControllerUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.handleEvent(e, in, nothingIsUi);
  }
  void axis(SDL_GameControllerAxis a, Sint16 v) {
    SDL_JoystickSetVirtualAxis(joystick, a, v);
    pump();
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    pump();
  }

  SdlInput sdl;
  Input in;
  // -1 means there is no pad to detach: either none was attached, or the test has already pulled
  // it out.
  int index = -1;
  // Borrowed from SDL and usable only while the pad is open, so axis() and button() must not be
  // called after a detach.
  SDL_Joystick* joystick = nullptr;
};

// The values build on each other: the left stick stays pushed forward and the left trigger stays
// pulled until the pad goes, so the zeros at the end prove a real release.
TEST_F(VirtualPad, LeftStickSteersTriggersAreGasAndBrakeAndThePadPulledOutLetsGo) {
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
  // SDL counts a stick pushed forward as negative while "Vertical" counts it as positive. The raw
  // -32768 must still give 1.0, though it is one step larger than the positive end.
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
  // 3000 of 32767 is about 0.09 of the way, and the result must be exactly zero, not merely small.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // resting thumb, inside the dead zone
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  // The throttle follows right trigger minus left trigger: 1 - 0 here, then 1 - 1, then 0 - 1.
  EXPECT_NEAR(in.axis("Throttle"), 1.0f, 1e-3f);
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_NEAR(in.axis("Throttle"), 0.0f, 1e-3f) << "gas and brake together cancel";
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);  // the raw trigger at rest
  EXPECT_NEAR(in.axis("Throttle"), -1.0f, 1e-3f) << "brake alone reverses";

  button(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_TRUE(in.padButton(PadButton::Y));
  EXPECT_TRUE(in.padPressed(PadButton::Y));
  in.endFrame();
  EXPECT_FALSE(in.padPressed(PadButton::Y)) << "the press lasts one frame, the hold stays";
  EXPECT_TRUE(in.padButton(PadButton::Y));

  // Pulled out while held: everything it held lets go.
  SDL_JoystickDetachVirtual(index);
  // Tells TearDown that the pad is already detached.
  index = -1;
  pump();
  EXPECT_EQ(sdl.openPads(), 0);
  EXPECT_FALSE(in.padButton(PadButton::Y));
  // Pulling the pad out must also report the release edge, so code waiting for a release gets one.
  EXPECT_TRUE(in.padReleased(PadButton::Y));
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
  EXPECT_EQ(in.axis("Throttle"), 0.0f);
}

TEST_F(VirtualPad, FaceButtonsByPositionAndBackIsTheBackKey) {
  struct Case {
    SDL_GameControllerButton sdlButton;
    PadButton button;
  };
  // Back is not in this table because it is read through backReleased() and is checked on its own
  // below.
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},
                        {SDL_CONTROLLER_BUTTON_B, PadButton::B},
                        {SDL_CONTROLLER_BUTTON_X, PadButton::X},
                        {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
                        {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
                        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
                        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(padButtonName(c.button));
    button(c.sdlButton, true);
    EXPECT_TRUE(in.padPressed(c.button));
    button(c.sdlButton, false);
    EXPECT_FALSE(in.padButton(c.button));
    EXPECT_TRUE(in.padReleased(c.button));
    // Checked in each round, so that none of these buttons can double as the back key.
    EXPECT_FALSE(in.backReleased());
    // Clears the press and release edges, so the next button starts with a clean frame.
    in.endFrame();
  }
  button(SDL_CONTROLLER_BUTTON_BACK, true);
  EXPECT_FALSE(in.backReleased()) << "the back key counts on release";
  button(SDL_CONTROLLER_BUTTON_BACK, false);
  EXPECT_TRUE(in.backReleased());
}

// A stick held still sends no further events, so its look movement comes from beforeFrame(), as
// rate times frame length. After endFrame() clears the axis, the second beforeFrame() fills it
// again with no new event.
TEST_F(VirtualPad, RightStickLooksRoundFrameByFrame) {
  axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  sdl.beforeFrame(in, 0.5);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), SdlInput::kStickLookPerSecond * 0.5f);
  in.endFrame();
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  sdl.beforeFrame(in, 0.25);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), SdlInput::kStickLookPerSecond * 0.25f);
}

// Positions and movements are fractions of the window, as SDL reports them for touches;
// setWindowSize() supplies the scale to pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.dx = dx;
  e.tfinger.dy = dy;
  return e;
}

TEST(SdlInputTouch, TwoFingersAreTwoPointersAndLiftedOnesGoAfterTheirUiPass) {
  SdlInput sdl;
  Input in;
  // Must come before the first finger, or 0.9 could not become pixel 1152.
  sdl.setWindowSize(1280, 720);
  // Touches are listed in the order they went down: finger 7 is entry 0, finger 9 entry 1.
  sdl.handleEvent(finger(SDL_FINGERDOWN, 7, 0.9f, 0.8f), in, leftHalfIsUi);
  sdl.handleEvent(finger(SDL_FINGERDOWN, 9, 0.1f, 0.8f), in, leftHalfIsUi);
  ASSERT_EQ(sdl.touches().size(), 2u);
  EXPECT_FLOAT_EQ(sdl.touches()[0].x, 0.9f * 1280);
  EXPECT_FLOAT_EQ(sdl.touches()[1].y, 0.8f * 720);
  EXPECT_TRUE(sdl.touches()[0].pressed && sdl.touches()[1].pressed);
  EXPECT_FALSE(sdl.pointer().down[0]) << "fingers are not the mouse";
  sdl.endFrame();
  // Both move at once; the one on the scene looks round, the one on the UI does not.
  sdl.handleEvent(finger(SDL_FINGERMOTION, 7, 0.95f, 0.8f, 0.05f, 0), in, leftHalfIsUi);
  sdl.handleEvent(finger(SDL_FINGERMOTION, 9, 0.2f, 0.7f, 0.1f, -0.1f), in, leftHalfIsUi);
  EXPECT_FLOAT_EQ(sdl.touches()[1].x, 0.2f * 1280);
  EXPECT_FALSE(sdl.touches()[0].pressed);
  // Only finger 7 counts: 0.05 of 1280 is 64 pixels. Finger 9 moved 128 pixels, which would show
  // up here if the UI's finger leaked through.
  EXPECT_NEAR(in.axis("Mouse X"), 0.05f * 1280 * SdlInput::kMouseAxisPerPixel, 1e-3f);
  sdl.handleEvent(finger(SDL_FINGERUP, 9, 0.2f, 0.7f), in, leftHalfIsUi);
  ASSERT_EQ(sdl.touches().size(), 2u) << "a lifted finger is listed until the UI has seen the lift";
  EXPECT_FALSE(sdl.touches()[1].down);
  sdl.endFrame();
  ASSERT_EQ(sdl.touches().size(), 1u);
  EXPECT_EQ(sdl.touches()[0].id, 7);

  // SDL's mouse made up from a touch is not a second press.
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.which = SDL_TOUCH_MOUSEID;
  sdl.handleEvent(m, in, leftHalfIsUi);
  EXPECT_FALSE(sdl.pointer().down[0]);

  // Losing focus lifts the finger still down.
  SDL_Event f{};
  f.type = SDL_WINDOWEVENT;
  f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl.handleEvent(f, in, leftHalfIsUi);
  // Same two stages as a normal lift: marked as up first, dropped from the list at endFrame().
  EXPECT_FALSE(sdl.touches()[0].down);
  sdl.endFrame();
  EXPECT_TRUE(sdl.touches().empty());
}

TEST(SdlInputWindow, WhichEventsSendTheGameToTheBackgroundAndBack) {
  struct Case {
    Uint32 type;
    // Only means something for SDL_WINDOWEVENT; the app events leave it at 0.
    Uint8 windowEvent;
    bool background, foreground;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, false},
      {SDL_APP_WILLENTERBACKGROUND, 0, true, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, true},
      {SDL_APP_DIDENTERFOREGROUND, 0, false, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_LEAVE, false, false},  // the pointer left: still playing
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, false, false},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    e.window.event = c.windowEvent;
    // Both questions are asked of each event, so one that counted as both, or a neutral one that
    // counted as either, would fail.
    EXPECT_EQ(SdlInput::isBackgroundEvent(e), c.background) << c.type << "/" << int(c.windowEvent);
    EXPECT_EQ(SdlInput::isForegroundEvent(e), c.foreground) << c.type << "/" << int(c.windowEvent);
  }
}

}  // namespace
}  // namespace snow
