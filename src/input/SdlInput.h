// Turns SDL events into the engine's input state (platform/Input.h) and the
// UI's pointer. Keys: arrows, W A S D E F Q R T, alt, ctrl, space, return
// and escape by their physical position; Escape or the Android back key,
// when released, is the back key. Axes:
//   "Mouse X" / "Mouse Y"   mouse motion, 0.1 per pixel, y up
//   "Mouse ScrollWheel"     0.1 per wheel notch, positive away from the user
//   "Horizontal"/"Vertical" -1, 0 or 1 from arrows or A/D, W/S (no smoothing)
// A press that lands on the UI belongs to the UI: the game sees neither the
// button nor the motion while it is held, nor a wheel turned over the UI.
// Losing the window's focus lets go of every key and button.
#pragma once

#include <functional>

#include "input/Pointer.h"

union SDL_Event;

namespace snow {

class Input;

class SdlInput {
 public:
  // Whether the UI catches the pointer at a window position.
  using UiHitTest = std::function<bool(float x, float y)>;

  static constexpr float kMouseAxisPerPixel = 0.1f;
  static constexpr float kScrollPerNotch = 0.1f;

  // Feeds one event; the run loop calls this for every event before the frame.
  void handleEvent(const SDL_Event& event, Input& input, const UiHitTest& uiAt);
  // Called after the UI pass of a frame: presses have been seen.
  void endFrame();
  const Pointer& pointer() const { return pointer_; }

 private:
  void releaseAll(Input& input);
  void updateDirectionAxes(Input& input);

  Pointer pointer_;
  bool uiHolds_[3] = {false, false, false};  // press began on the UI
  bool gameHolds_[3] = {false, false, false};
};

}  // namespace snow
