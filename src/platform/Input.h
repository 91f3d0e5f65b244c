// Input as data. The windowed backend, the autoplay bot and tests write this
// state at the top of a frame; behaviours read it. Named axes are
// "Mouse X", "Mouse Y", "Mouse ScrollWheel" (plus "Horizontal"/"Vertical",
// and "Throttle"/"Steer" from the on-screen pedals and steering).
//
// An axis reads as its set value plus what held on-screen controls add to
// it. The UI pass replaces the held part as a whole every frame from what
// is held at that moment, so a control let go, hidden or destroyed stops
// adding at the next pass; keys, the bot and the held part never overwrite
// one another.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace snow {

enum class Key {
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftAlt, LeftControl, Space, Escape, Return,
  W, A, S, D, E, F, Q, R, T,
};

class Input {
 public:
  // Looked up without building a string: a per-frame read allocates nothing.
  float axis(std::string_view name) const {
    auto it = axes_.find(name);
    return (it == axes_.end() ? 0.0f : it->second) + heldAxis(name);
  }
  // The part of an axis that held on-screen controls add.
  float heldAxis(std::string_view name) const {
    auto it = held_.find(name);
    return it == held_.end() ? 0.0f : it->second;
  }
  bool key(Key k) const { return keys_.count(k) != 0; }
  // Mouse buttons: 0 primary, 1 secondary, 2 middle.
  bool mouseButton(int button) const { return mouseButtons_.count(button) != 0; }
  // The device's back key (Escape on desktop) was released in this frame.
  bool backReleased() const { return backReleased_; }

  // Writers.
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  void setKey(Key k, bool down) { if (down) keys_.insert(k); else keys_.erase(k); }
  void setMouseButton(int button, bool down) {
    if (down) mouseButtons_.insert(button); else mouseButtons_.erase(button);
  }
  void setBackReleased(bool released) { backReleased_ = released; }
  // The UI pass clears the held part, then adds each held control's value.
  // Focus loss and scene loads clear it too, so nothing stays pressed
  // until the next pass.
  void clearHeldAxes() { held_.clear(); }
  void addHeldAxis(const std::string& name, float value) { held_[name] += value; }
  // Called by the engine at the end of a frame: per-frame events and mouse
  // deltas last one frame.
  void endFrame() {
    backReleased_ = false;
    for (std::string_view delta : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
      auto it = axes_.find(delta);
      if (it != axes_.end()) it->second = 0.0f;
    }
  }

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> held_;
  std::set<Key> keys_;
  std::set<int> mouseButtons_;
  bool backReleased_ = false;
};

}  // namespace snow
