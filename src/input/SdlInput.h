// Turns SDL events into the engine's input state (platform/Input.h) and the
// UI's pointers. Keys: arrows, W A S D E F Q R T P H, alt, ctrl, space,
// return and escape by their physical position; Escape or the Android back
// key, when released, is the back key. Axes:
//   "Mouse X" / "Mouse Y"   mouse motion, 0.1 per pixel, y up (also a finger
//                           dragged on the scene, and the pad's right stick)
//   "Mouse ScrollWheel"     0.1 per wheel notch, positive away from the user
//   "Horizontal"/"Vertical" -1 .. 1 from arrows or A/D, W/S plus the pad's
//                           left stick past its dead zone (no smoothing)
//   "Throttle"              the pad's right trigger (gas) minus its left (brake)
// Game controllers come through SDL's game-controller API with the mapping
// database SDL ships (plus SDL_GAMECONTROLLERCONFIG): a pad plugged in while
// the game runs is opened, one pulled out lets go of what it held. Its
// buttons go to the input state by position (Input::padButton); the pad's
// Back is the back key too.
// Touch: each finger is its own pointer for the UI (touches()); the mouse
// events SDL makes up from touches are ignored, so a tap is never counted
// twice.
// A press that lands on the UI belongs to the UI: the game sees neither the
// button nor the motion while it is held, nor a wheel turned over the UI.
// Losing the window's focus lets go of every key, button and finger.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>

#include "input/Pointer.h"
#include "platform/Input.h"

union SDL_Event;

namespace snow {

class Input;

class SdlInput {
 public:
  // Whether the UI catches the pointer at a window position.
  using UiHitTest = std::function<bool(float x, float y)>;

  static constexpr float kMouseAxisPerPixel = 0.1f;
  static constexpr float kScrollPerNotch = 0.1f;
  // Stick travel (of full deflection) that still reads as rest.
  static constexpr float kStickDeadZone = 0.2f;
  // The right stick held fully over looks as fast as the mouse moved this
  // many axis units a second.
  static constexpr float kStickLookPerSecond = 60.0f;

  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Feeds one event; the run loop calls this for every event before the frame.
  void handleEvent(const SDL_Event& event, Input& input, const UiHitTest& uiAt);
  // The run loop calls this once a frame after the events, with the frame's
  // real seconds: the right stick's look turns into mouse-axis deltas.
  void beforeFrame(Input& input, double seconds);
  // Called after the UI pass of a frame: presses have been seen, lifted
  // fingers are gone.
  void endFrame();
  // Window size in the coordinates of mouse events, for finger positions
  // (SDL gives those in fractions of the window).
  void setWindowSize(float width, float height) {
    width_ = width;
    height_ = height;
  }
  const Pointer& pointer() const { return pointer_; }
  const Touches& touches() const { return touches_; }
  // The window went to the background (focus lost, minimised, the app
  // switched away) or came back: the run loop pauses play on the first and
  // does not count the time away on the second.
  static bool isBackgroundEvent(const SDL_Event& event);
  static bool isForegroundEvent(const SDL_Event& event);
  // Pads opened by a device-added event and not yet removed.
  int openPads() const { return static_cast<int>(opened_.size()); }

 private:
  struct Pad {
    float axes[6] = {0, 0, 0, 0, 0, 0};  // SDL_GameControllerAxis order, -1..1 (triggers 0..1)
    uint32_t buttons = 0;                // bit per PadButton
  };
  void releaseAll(Input& input);
  void updateAxes(Input& input);
  void updatePadButtons(Input& input);
  // handleEvent passes each kind of event on to one of these.
  void keyEvent(const SDL_Event& e, Input& input);
  void mouseEvent(const SDL_Event& e, Input& input, const UiHitTest& uiAt);
  void padEvent(const SDL_Event& e, Input& input);
  void touchEvent(const SDL_Event& e, Input& input, const UiHitTest& uiAt);

  // A key pressed and let go between two frames (a quick tap on a slow
  // frame) still reads pressed for one frame: its release waits for the
  // frame after. Keys pressed since the last frame, keys whose release
  // waits for the coming frame's start, and those of the frame after.
  std::bitset<kKeyCount> pressedSinceFrame_;
  std::bitset<kKeyCount> releaseAtFrame_;
  std::bitset<kKeyCount> releaseAfterFrame_;
  Pointer pointer_;
  bool uiHolds_[3] = {false, false, false};  // press began on the UI
  bool gameHolds_[3] = {false, false, false};
  Touches touches_;
  std::map<int64_t, bool> fingerOnUi_;  // by finger id: touched down on the UI
  std::map<int32_t, Pad> pads_;         // by joystick instance id
  std::map<int32_t, void*> opened_;     // SDL_GameController* we opened
  float width_ = 1280.0f, height_ = 720.0f;
};

}  // namespace snow
