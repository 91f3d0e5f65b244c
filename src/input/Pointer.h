// The pointers as the UI sees them each frame. The mouse is one pointer:
// position in window coordinates, buttons held, and buttons pressed since
// the last UI pass (so a press and release inside one frame still counts as
// a click). Each finger on a touch screen is a pointer of its own, so one
// thumb can hold the gas pedal while the other turns the wheel.
#pragma once

#include <cstdint>
#include <vector>

namespace snow {

struct Pointer {
  bool inside = false;  // over the window
  float x = 0.0f, y = 0.0f;
  bool down[3] = {false, false, false};     // 0 primary, 1 secondary, 2 middle
  bool pressed[3] = {false, false, false};  // went down since the last UI pass
};

// One finger, from its touch-down to the UI pass after its lift.
struct Touch {
  int64_t id = 0;            // SDL's finger id, unique while the finger is down
  float x = 0.0f, y = 0.0f;  // window coordinates
  bool down = true;          // false: lifted since the last UI pass (still listed once)
  bool pressed = true;       // touched down since the last UI pass
};

using Touches = std::vector<Touch>;

}  // namespace snow
