#include <SDL.h>
#include <gtest/gtest.h>

#include "input/SdlInput.h"
#include "platform/Input.h"

namespace snow {
namespace {

SDL_Event key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  return e;
}

SDL_Event motion(int x, int y, int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event button(Uint8 which, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event wheel(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// The UI holds the left half of a 200-wide window.
bool leftHalf(float x, float) { return x < 100.0f; }

struct KeyCase {
  SDL_Scancode code;
  Key key;
  float horizontal, vertical;
};

TEST(SdlInput, KeysSetTheirStateAndTheDirectionAxes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_LEFT, Key::LeftArrow, -1, 0}, {SDL_SCANCODE_RIGHT, Key::RightArrow, 1, 0},
      {SDL_SCANCODE_UP, Key::UpArrow, 0, 1},      {SDL_SCANCODE_DOWN, Key::DownArrow, 0, -1},
      {SDL_SCANCODE_A, Key::A, -1, 0},            {SDL_SCANCODE_D, Key::D, 1, 0},
      {SDL_SCANCODE_W, Key::W, 0, 1},             {SDL_SCANCODE_S, Key::S, 0, -1},
      {SDL_SCANCODE_LALT, Key::LeftAlt, 0, 0},    {SDL_SCANCODE_RCTRL, Key::LeftControl, 0, 0},
      {SDL_SCANCODE_SPACE, Key::Space, 0, 0},     {SDL_SCANCODE_E, Key::E, 0, 0},
  };
  for (const KeyCase& c : cases) {
    SdlInput sdl;
    Input in;
    sdl.handleEvent(key(c.code, true), in, leftHalf);
    EXPECT_TRUE(in.key(c.key)) << SDL_GetScancodeName(c.code);
    EXPECT_EQ(in.axis("Horizontal"), c.horizontal) << SDL_GetScancodeName(c.code);
    EXPECT_EQ(in.axis("Vertical"), c.vertical) << SDL_GetScancodeName(c.code);
    sdl.beforeFrame(in, 1.0 / 60.0);  // a frame sees the press
    sdl.handleEvent(key(c.code, false), in, leftHalf);
    EXPECT_FALSE(in.key(c.key));
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
  }
}

// A tap quicker than a frame (a slow phone, a key script) pressed and let go
// between two frames: the frame after it still sees the key down, as a jump
// or a punch needs, and the next one sees it up. A second tap before that
// next frame counts as a press of its own.
TEST(SdlInput, ATapBetweenTwoFramesIsSeenByOneFrame) {
  SdlInput sdl;
  Input in;
  sdl.handleEvent(key(SDL_SCANCODE_SPACE, true), in, leftHalf);
  sdl.handleEvent(key(SDL_SCANCODE_SPACE, false), in, leftHalf);
  sdl.beforeFrame(in, 1.0 / 15.0);
  EXPECT_TRUE(in.key(Key::Space)) << "the frame after the tap";
  sdl.beforeFrame(in, 1.0 / 15.0);
  EXPECT_FALSE(in.key(Key::Space)) << "the frame after that";
  // Arrows tapped the same way steer for that one frame.
  sdl.handleEvent(key(SDL_SCANCODE_LEFT, true), in, leftHalf);
  sdl.handleEvent(key(SDL_SCANCODE_LEFT, false), in, leftHalf);
  sdl.beforeFrame(in, 1.0 / 15.0);
  EXPECT_EQ(in.axis("Horizontal"), -1.0f);
  // Tapped again before the release: held on through the next frame too.
  sdl.handleEvent(key(SDL_SCANCODE_LEFT, true), in, leftHalf);
  sdl.handleEvent(key(SDL_SCANCODE_LEFT, false), in, leftHalf);
  sdl.beforeFrame(in, 1.0 / 15.0);
  EXPECT_TRUE(in.key(Key::LeftArrow));
  sdl.beforeFrame(in, 1.0 / 15.0);
  EXPECT_FALSE(in.key(Key::LeftArrow));
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

TEST(SdlInput, OppositeKeysCancelAndTheBackKeyCountsOnRelease) {
  SdlInput sdl;
  Input in;
  sdl.handleEvent(key(SDL_SCANCODE_LEFT, true), in, leftHalf);
  sdl.handleEvent(key(SDL_SCANCODE_D, true), in, leftHalf);
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);

  sdl.handleEvent(key(SDL_SCANCODE_ESCAPE, true), in, leftHalf);
  EXPECT_FALSE(in.backReleased()) << "the press alone is not a back";
  sdl.handleEvent(key(SDL_SCANCODE_ESCAPE, false), in, leftHalf);
  EXPECT_TRUE(in.backReleased());
  in.endFrame();
  EXPECT_FALSE(in.backReleased());
  sdl.handleEvent(key(SDL_SCANCODE_AC_BACK, false), in, leftHalf);
  EXPECT_TRUE(in.backReleased());
}

TEST(SdlInput, MouseMotionAndWheelBecomeAxesForOneFrame) {
  SdlInput sdl;
  Input in;
  sdl.handleEvent(motion(150, 50, 10, 0), in, leftHalf);
  sdl.handleEvent(motion(155, 45, 5, -5), in, leftHalf);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 0.5f) << "moving up the screen is positive";
  sdl.handleEvent(wheel(2), in, leftHalf);
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.2f);
  in.endFrame();
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(sdl.pointer().x, 155.0f);
}

TEST(SdlInput, APressOnTheUiNeverReachesTheGame) {
  SdlInput sdl;
  Input in;
  // On the UI: the UI's pointer sees it, the game's mouse does not, nor the
  // drag that follows, nor a wheel turned there.
  sdl.handleEvent(button(SDL_BUTTON_LEFT, true, 50, 50), in, leftHalf);
  EXPECT_TRUE(sdl.pointer().down[0]);
  EXPECT_TRUE(sdl.pointer().pressed[0]);
  EXPECT_FALSE(in.mouseButton(0));
  sdl.handleEvent(motion(150, 50, 100, 0), in, leftHalf);
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  sdl.handleEvent(button(SDL_BUTTON_LEFT, false, 150, 50), in, leftHalf);
  EXPECT_FALSE(sdl.pointer().down[0]);
  EXPECT_TRUE(sdl.pointer().pressed[0]) << "a press inside one frame still counts";
  sdl.endFrame();
  EXPECT_FALSE(sdl.pointer().pressed[0]);
  sdl.handleEvent(motion(20, 50, 0, 0), in, leftHalf);
  sdl.handleEvent(wheel(1), in, leftHalf);
  EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0.0f);

  // On the scene: the game gets the button, whichever part of the screen it
  // is released over.
  sdl.handleEvent(button(SDL_BUTTON_RIGHT, true, 150, 50), in, leftHalf);
  EXPECT_TRUE(in.mouseButton(1));
  sdl.handleEvent(button(SDL_BUTTON_RIGHT, false, 20, 50), in, leftHalf);
  EXPECT_FALSE(in.mouseButton(1));
  sdl.handleEvent(button(SDL_BUTTON_MIDDLE, true, 150, 50), in, leftHalf);
  EXPECT_TRUE(in.mouseButton(2));
}

TEST(SdlInput, LosingFocusLetsGoOfEverything) {
  SdlInput sdl;
  Input in;
  sdl.handleEvent(key(SDL_SCANCODE_W, true), in, leftHalf);
  sdl.handleEvent(button(SDL_BUTTON_LEFT, true, 150, 50), in, leftHalf);
  // The last UI pass saw the gas pedal held.
  in.addHeldAxis("Throttle", 1.0f);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  sdl.handleEvent(e, in, leftHalf);
  EXPECT_FALSE(in.key(Key::W));
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
  EXPECT_FALSE(in.mouseButton(0));
  EXPECT_EQ(in.axis("Throttle"), 0.0f) << "at once, not at the next UI pass";
  EXPECT_FALSE(sdl.pointer().down[0]) << "so the next pass lets the pedal go too";
}

}  // namespace
}  // namespace snow
