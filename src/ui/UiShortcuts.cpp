/*
 * Turns one pass's list of widget boxes into button presses and help text. Shortcuts, the pad
 * focus and the help's button lines share one test of whether a button could be tapped. The focus
 * has to be updated before the shortcuts are read, because its record of having used the pad's A
 * is what tells the shortcut scan to leave A out. Only the focus keeps state between passes.
 * Buttons are returned to the caller, and nothing here clicks them.
 */
#include "ui/UiShortcuts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"

namespace snow {

namespace {

float cx(const PixelRect& r) { return (r.x0 + r.x1) * 0.5f; }
float cy(const PixelRect& r) { return (r.y0 + r.y1) * 0.5f; }

// The kind is checked before the cast, so callers may cast the widget to Button once this returns
// true. Only the centre counts: a button with a covered corner passes, one with another box on top
// of its centre does not.
bool tappable(const std::vector<WidgetBox>& boxes, size_t i) {
  const WidgetBox& b = boxes[i];
  if (b.kind != BoxKind::Button || !b.widget) return false;
  auto* button = static_cast<Button*>(b.widget);
  if (!button->interactable() || !button->isLive()) return false;
  return topmostAt(boxes, cx(b.rect), cy(b.rect)) == static_cast<int>(i);
}

// A name that is no pad button comes back unchanged; one without its own case is upper-cased, so
// "x" reads "X".
std::string padLabel(const std::string& name) {
  PadButton p;
  if (!padButtonFromName(name, p)) return name;
  switch (p) {
    case PadButton::Start: return "Start";
    case PadButton::Back: return "Back";
    case PadButton::LeftShoulder: return "LB";
    case PadButton::RightShoulder: return "RB";
    default: {
      std::string s = name;
      // toupper is undefined for negative values, hence the unsigned char cast.
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return s;
    }
  }
}

// The pause button is drawn as a sign ("II"): named by what it does.
bool isPauseSign(const Button& b) { return b.key == "P" && b.label.size() < 3; }

// What holding a pedal or a steering button does, by the axis it pushes.
std::string holdAction(const HoldButton& h) {
  if (h.axis == "Throttle") return h.value > 0.0f ? "hold to drive" : "hold to brake, then reverse";
  if (h.axis == "Steer") return h.value < 0.0f ? "hold to steer left" : "hold to steer right";
  return "hold";
}

// A button's line by touch; empty for the buttons the help leaves to the
// screen (menus: their labels say it all).
std::string touchButtonLine(const Button& b) {
  // Tested before the shortcut check below, so the help button gets its line even without a key or
  // pad name.
  if (b.togglesHelp) return b.label + ": this help (tap again to close)";
  if (isPauseSign(b)) return b.label + ": pause";
  if (b.label.empty()) {
    // The steering-mode button is clear over the picture of the steering
    // its next press picks.
    const Image* picture = b.object().getComponent<Image>();
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (picture && picture->picture().rfind("steering_", 0) == 0)
      return std::string("Steering picture: picks ") +
             (VehicleControls::tiltAvailable ? "wheel, arrows or tilt" : "wheel or arrows");
    return {};
  }
  if (b.key.empty() && b.padButton.empty()) return {};
  return b.label + ": tap";
}

std::vector<std::string> touchHelpLines(const std::vector<WidgetBox>& boxes) {
  std::vector<std::string> lines = {"Controls (touch)"};
  // Repeated controls, such as two pedals with the same label and action, give one line.
  auto add = [&](const std::string& line) {
    if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  };
  // How to move first, then the form's actions.
  bool joystick = false;
  for (const WidgetBox& b : boxes) {
    if (b.kind == BoxKind::SteeringWheel) add("Wheel: turn it round to steer");
    if (b.kind == BoxKind::TiltMeter) add("Tilt: turn the phone like a wheel to steer");
    if (b.kind == BoxKind::HoldButton) {
      auto* h = static_cast<HoldButton*>(b.widget);
      add(h->label + ": " + holdAction(*h));
    }
    if (b.kind == BoxKind::Joystick) {
      add("Joystick: drag to walk");
      joystick = true;
    }
  }
  // Added after the loop so it follows all the movement controls.
  if (joystick) add("Drag on the scene: look round");
  for (size_t i = 0; i < boxes.size(); ++i)
    if (tappable(boxes, i)) add(touchButtonLine(*static_cast<Button*>(boxes[i].widget)));
  add("Menus: tap      Back: the back key or gesture");
  return lines;
}

}  // namespace

// `w` is only compared, not dereferenced, so a pointer kept from an earlier pass gives -1 once no
// box holds it.
int tappableButton(const std::vector<WidgetBox>& boxes, const Widget* w) {
  if (!w) return -1;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].widget == w) return tappable(boxes, i) ? static_cast<int>(i) : -1;
  return -1;
}

std::vector<Button*> shortcutPresses(const std::vector<WidgetBox>& boxes, const Input& input, bool skipPadA) {
  std::vector<Button*> out;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!tappable(boxes, i)) continue;
    auto* b = static_cast<Button*>(boxes[i].widget);
    bool hit = false;
    Key k;
    // `k` is read only after keyFromName has succeeded; the pad name below follows the same rule.
    if (!b->key.empty() && keyFromName(b->key, k))
      hit = b->shortcutOnRelease ? input.keyReleased(k) : input.keyPressed(k);
    PadButton p;
    // The pad is asked only if the key did not hit. `skipPadA` drops just the pad's A, so the same
    // button still answers to its key.
    if (!hit && !b->padButton.empty() && padButtonFromName(b->padButton, p) && !(skipPadA && p == PadButton::A))
      hit = b->shortcutOnRelease ? input.padReleased(p) : input.padPressed(p);
    if (hit && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
  }
  return out;
}

Button* UiFocus::update(const std::vector<WidgetBox>& boxes, const Input& input) {
  tookA_ = false;
  // Indexes belong to this pass's boxes, so the focused widget is looked up afresh.
  int current = tappableButton(boxes, focused_);
  if (current < 0) focused_ = nullptr;
  std::vector<int> candidates;
  for (size_t i = 0; i < boxes.size(); ++i)
    if (tappable(boxes, i)) candidates.push_back(static_cast<int>(i));
  auto first = [&]() -> int {
    // Reading order: the top row first, left to right within it.
    int best = -1;
    for (int i : candidates) {
      if (best < 0) {
        best = i;
        continue;
      }
      const PixelRect &a = boxes[i].rect, &b = boxes[best].rect;
      // Half the smaller height decides what shares a row. With heights 40 and 60 the tolerance is
      // 20, so centres at y 100 and 115 are one row and the left button wins; at 100 and 125 the
      // upper one wins.
      float rowTolerance = std::min(a.height(), b.height()) * 0.5f;
      if (cy(a) < cy(b) - rowTolerance || (std::fabs(cy(a) - cy(b)) <= rowTolerance && cx(a) < cx(b))) best = i;
    }
    return best;
  };

  struct Dir {
    PadButton button;
    float dx, dy;
  };
  // Pixel y grows downward, so up is -1.
  const Dir dirs[] = {{PadButton::DpadUp, 0, -1}, {PadButton::DpadDown, 0, 1},
                      {PadButton::DpadLeft, -1, 0}, {PadButton::DpadRight, 1, 0}};
  for (const Dir& d : dirs) {
    if (!input.padPressed(d.button)) continue;
    // Without a focus the first D-pad press only shows it, whichever way it points. With no
    // candidates `current` stays -1.
    if (current < 0) {
      current = first();
      continue;
    }
    // The nearest button that way; being off to the side counts double.
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i : candidates) {
      if (i == current) continue;
      float ox = cx(boxes[i].rect) - cx(boxes[current].rect);
      float oy = cy(boxes[i].rect) - cy(boxes[current].rect);
      float along = ox * d.dx + oy * d.dy;
      // Buttons behind, or level with the current one in this direction, are no targets.
      if (along <= 0.5f) continue;
      float side = std::fabs(ox * d.dy - oy * d.dx);
      // Pressing right, a button 100 px straight across scores 100, while one 60 across and 30
      // down scores 60 + 2 * 30 = 120, so the first wins. On a tie the earlier box stays.
      float score = along + 2.0f * side;
      if (score < bestScore) {
        bestScore = score;
        best = i;
      }
    }
    // With nothing that way the focus stays put; it does not wrap round.
    if (best >= 0) current = best;
  }
  focused_ = current >= 0 ? boxes[current].widget : nullptr;

  // Read after the D-pad, so a move and A in the same pass press the newly focused button.
  if (!input.padPressed(PadButton::A)) return nullptr;
  if (current >= 0) {
    tookA_ = true;
    return static_cast<Button*>(boxes[current].widget);
  }
  // No focus yet: A goes to a button that names it, else it shows the focus.
  for (int i : candidates)
    if (static_cast<Button*>(boxes[i].widget)->padButton == "a") return nullptr;
  // Reached only when no tappable button names A; the return above leaves `tookA_` false so that
  // button's shortcut can still run. Here A is used up by showing the focus, so null is returned
  // with `tookA_` set.
  int f = first();
  if (f >= 0) {
    focused_ = boxes[f].widget;
    tookA_ = true;
  }
  return nullptr;
}

std::vector<std::string> helpLines(const std::vector<WidgetBox>& boxes, bool touch) {
  if (touch) return touchHelpLines(boxes);
  std::vector<std::string> lines = {
      "Controls (keys / pad)",
      "Drive, walk: arrows or W A S D / left stick",
      "Gas, brake: W, S / right, left trigger",
      "Look: mouse / right stick",
      "Jump: Space / A      Punch: F / X",
      "Menus: mouse or touch / D-pad, A presses",
      "Back: Esc / Back     This help: H / LB",
  };
  std::vector<std::string> seen;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!tappable(boxes, i)) continue;
    auto* b = static_cast<Button*>(boxes[i].widget);
    // Buttons without a label or any shortcut are left out, and so are those that act on release.
    if ((b->key.empty() && b->padButton.empty()) || b->label.empty() || b->shortcutOnRelease) continue;
    const std::string name = isPauseSign(*b) ? std::string("Pause") : b->label;
    // A missing half shows as "-": a pause sign with key P and no pad button gives "Pause: P / -".
    std::string line = name + ": " + (b->key.empty() ? "-" : b->key) + " / " +
                       (b->padButton.empty() ? "-" : padLabel(b->padButton));
    if (b->padButton == "a" || b->padButton == "x") continue;  // listed above
    // Whole lines are compared, so equal labels with different shortcuts both stay.
    if (std::find(seen.begin(), seen.end(), line) != seen.end()) continue;
    seen.push_back(line);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace snow
