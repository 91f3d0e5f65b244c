// The pointer (mouse, or touch through SDL's mouse emulation) as the UI
// sees it each frame: position in window coordinates, buttons held, and
// buttons pressed since the last UI pass (so a press and release inside
// one frame still counts as a click).
#pragma once

namespace snow {

struct Pointer {
  bool inside = false;  // over the window
  float x = 0.0f, y = 0.0f;
  bool down[3] = {false, false, false};     // 0 primary, 1 secondary, 2 middle
  bool pressed[3] = {false, false, false};  // went down since the last UI pass
};

}  // namespace snow
