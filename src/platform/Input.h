// Input as data. The windowed backend, the autoplay bot and tests write this
// state at the top of a frame; behaviours read it. Named axes are
// "Mouse X", "Mouse Y", "Mouse ScrollWheel" (plus "Horizontal"/"Vertical",
// and "Throttle"/"Steer" from the on-screen pedals and steering).
//
// Keys and pad buttons also keep this frame's presses and releases, so a
// tap inside one frame is seen, and the UI's shortcuts act once a press.
//
// An axis reads as its set value plus what held on-screen controls add to
// it. The UI pass replaces the held part as a whole every frame from what
// is held at that moment, so a control let go, hidden or destroyed stops
// adding at the next pass; keys, the bot and the held part never overwrite
// one another.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace snow {

enum class Key {
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftAlt, LeftControl, Space, Escape, Return,
  W, A, S, D, E, F, Q, R, T, P, H,
};
constexpr int kKeyCount = static_cast<int>(Key::H) + 1;

// The buttons of a game controller by their position on an Xbox-style pad
// (A bottom, B right, X left, Y top), whatever the maker prints on them.
enum class PadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
};
constexpr int kPadButtonCount = static_cast<int>(PadButton::DpadRight) + 1;

// Names used in scene files and on the help overlay ("T", "Space"; "a",
// "start"); empty for none.
const char* keyName(Key k);
const char* padButtonName(PadButton b);
bool keyFromName(std::string_view name, Key& out);
bool padButtonFromName(std::string_view name, PadButton& out);

class Component;

class Input {
 public:
  // Everything a frame can read, for recording and replaying a run.
  struct State {
    std::map<std::string, float, std::less<>> axes, held;
    std::set<Key> keys, keysPressed, keysReleased;
    std::set<PadButton> pad, padPressed, padReleased;
    std::set<int> mouseButtons;
    bool backReleased = false;
    bool operator==(const State&) const = default;
  };
  State state() const {
    return State{axes_, held_, keys_, keysPressed_, keysReleased_, pad_, padPressed_, padReleased_,
                 mouseButtons_, backReleased_};
  }
  void setState(const State& s) {
    axes_ = s.axes;
    held_ = s.held;
    keys_ = s.keys;
    keysPressed_ = s.keysPressed;
    keysReleased_ = s.keysReleased;
    pad_ = s.pad;
    padPressed_ = s.padPressed;
    padReleased_ = s.padReleased;
    mouseButtons_ = s.mouseButtons;
    backReleased_ = s.backReleased;
  }
  // Told of every scene button press that runs (a tap, a shortcut, the
  // bot), before its bindings: the recorder of --record listens here.
  std::function<void(Component& button)> onButtonPress;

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
  // Edges of this frame: the key went down / came up since the last frame.
  bool keyPressed(Key k) const { return keysPressed_.count(k) != 0; }
  bool keyReleased(Key k) const { return keysReleased_.count(k) != 0; }
  // A game controller's buttons (any connected pad), held and this frame's edges.
  bool padButton(PadButton b) const { return pad_.count(b) != 0; }
  bool padPressed(PadButton b) const { return padPressed_.count(b) != 0; }
  bool padReleased(PadButton b) const { return padReleased_.count(b) != 0; }
  // Mouse buttons: 0 primary, 1 secondary, 2 middle.
  bool mouseButton(int button) const { return mouseButtons_.count(button) != 0; }
  // The device's back key (Escape on desktop) was released in this frame.
  bool backReleased() const { return backReleased_; }

  // Writers.
  void setAxis(const std::string& name, float value) { axes_[name] = value; }
  // Whether anything set `name` (a sensor's axis is absent until it reports).
  bool hasAxis(std::string_view name) const { return axes_.find(name) != axes_.end(); }
  void setKey(Key k, bool down) {
    if (down == key(k)) return;
    if (down) {
      keys_.insert(k);
      keysPressed_.insert(k);
    } else {
      keys_.erase(k);
      keysReleased_.insert(k);
    }
  }
  void setPadButton(PadButton b, bool down) {
    if (down == padButton(b)) return;
    if (down) {
      pad_.insert(b);
      padPressed_.insert(b);
    } else {
      pad_.erase(b);
      padReleased_.insert(b);
    }
  }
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
    keysPressed_.clear();
    keysReleased_.clear();
    padPressed_.clear();
    padReleased_.clear();
    for (std::string_view delta : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
      auto it = axes_.find(delta);
      if (it != axes_.end()) it->second = 0.0f;
    }
  }

 private:
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> held_;
  std::set<Key> keys_;
  std::set<Key> keysPressed_, keysReleased_;
  std::set<PadButton> pad_, padPressed_, padReleased_;
  std::set<int> mouseButtons_;
  bool backReleased_ = false;
};

}  // namespace snow
