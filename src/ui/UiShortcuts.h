// Pressing the scene's buttons without a pointer, free of ImGui so it is
// tested headless: the keys and pad buttons a Button names as shortcuts,
// and a focus that the pad's D-pad moves between the buttons on screen and
// its A presses (menus, panels). A button answers only while it is on
// screen, interactable and not covered at its centre, exactly as a tap.
#pragma once

#include <string>
#include <vector>

#include "ui/UiLayout.h"

namespace snow {

class Button;
class Input;
class Widget;

// The buttons this frame's key and pad presses (and releases, for
// shortcutOnRelease) ask for, in box order, each at most once. `skipPadA`
// leaves the pad's A out (the focus took it).
std::vector<Button*> shortcutPresses(const std::vector<WidgetBox>& boxes, const Input& input, bool skipPadA = false);

// Index of the box holding `w`, if it is a button one could tap now; -1 otherwise.
int tappableButton(const std::vector<WidgetBox>& boxes, const Widget* w);

class UiFocus {
 public:
  // Once a UI pass: drops a focus that left the screen, moves it on D-pad
  // presses, and returns the button the pad's A presses now (the focused
  // one; with no focus, A focuses the first button unless a button names A
  // as its shortcut), or null.
  Button* update(const std::vector<WidgetBox>& boxes, const Input& input);
  Widget* focused() const { return focused_; }
  // Whether update() used this frame's A (so A's shortcut must not run).
  bool tookPadA() const { return tookA_; }
  void clear() { focused_ = nullptr; }

 private:
  Widget* focused_ = nullptr;
  bool tookA_ = false;
};

// The help overlay's lines (UiImGui draws them while the help is open, the
// page's layout hands them to the browser tests). For keys and a pad: the
// fixed controls, then each button on screen with a shortcut ("Transform:
// T / Y"). By `touch`: the driving controls on screen by their labels and
// what each does ("GAS: hold to drive"), then the buttons of the form in
// play ("II: pause"), with no key names.
std::vector<std::string> helpLines(const std::vector<WidgetBox>& boxes, bool touch = false);

}  // namespace snow
