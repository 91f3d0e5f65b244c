// User-interface widgets. They are plain scene objects' components: a panel
// or label is drawn while its object is active in the hierarchy. Layout is a
// rectangle in screen fractions (x, y from the top left, width, height); the
// ImGui backend in ui/ draws them and turns clicks into Button::click().
//
// The on-screen driving controls (HoldButton, SteeringWheel, Joystick) are
// told each UI pass whether, and where, the pointer holds them (and
// TiltSteering what the phone's tilt reads); behaviours
// never see them, only the input axes that writeHeldAxes() fills from them.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

// Base of everything drawn on the screen.
class Widget : public Component {
 public:
  Vec4 rect{0.0f, 0.0f, 0.0f, 0.0f};  // x, y, w, h in screen fractions
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  int layer = 0;  // higher draws later (on top)
};

class Panel : public Widget {
 public:
  static void describe(TypeBuilder<Panel>& t);
};

class Text : public Widget {
 public:
  static void describe(TypeBuilder<Text>& t);
  const std::string& text() const { return text_; }
  void setText(std::string s) { text_ = std::move(s); }
  std::string text_;
  // Shown instead of `text` while the player plays by touch (a hint that
  // names keys names the touch controls instead); empty: `text` always.
  std::string touchText;
  float fontSize = 24.0f;  // pixels at 720 lines
  int align = 1;           // 0 left, 1 centre, 2 right
};

class Image : public Widget {
 public:
  static void describe(TypeBuilder<Image>& t);
  const std::string& picture() const { return picture_; }
  void setPicture(std::string p) { picture_ = std::move(p); }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f) { fillAmount_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }
  std::string picture_;  // name of a picture the UI backend knows
  float fillAmount_ = 1.0f;
  bool radial = false;  // fill as a radial sweep instead of left to right
};

// One bound operation of a button: target component, operation, argument.
// `owner` is the target's object as a weak handle: once that object is
// destroyed the binding does nothing (and the engine clears `target` before
// the object is freed).
struct ButtonBinding {
  Component* target = nullptr;
  const OpInfo* op = nullptr;
  OpArg arg;
  ObjectRef owner;
};

class Button : public Widget {
 public:
  static void describe(TypeBuilder<Button>& t);
  bool interactable() const { return interactable_; }
  void setInteractable(bool b) { interactable_ = b; }
  // A press: runs every binding in order, if the button is interactable and
  // live. Returns whether it ran.
  bool click();
  // The same press as an operation, for bindings and tests.
  void press() { click(); }
  std::string label;
  bool interactable_ = true;
  std::vector<ButtonBinding> onClick;
  // Shortcuts: a key (keyName(), e.g. "T") and a pad button
  // (padButtonName(), e.g. "y") that press the button while it is on screen
  // and not covered, as a tap on it would. With `shortcutOnRelease` they
  // press it when let go instead (hold to spray: one button turns the jet
  // on at the press, its partner turns it off at the release).
  std::string key;
  std::string padButton;
  bool shortcutOnRelease = false;
  // A press also opens or closes the UI's controls help (what H does on a
  // keyboard): the way to it on a touch screen.
  bool togglesHelp = false;
};

// A press-and-hold control (a pedal, a steering button): while held it adds
// `value` to the input axis `axis`. Let go when its object goes inactive.
class HoldButton : public Widget {
 public:
  static void describe(TypeBuilder<HoldButton>& t);
  bool held() const { return held_; }
  // The UI pass calls this every frame with whether the pointer holds it.
  void setHeld(bool held) { held_ = held; }
  // What it adds to `axis` now: `value` while held, else 0.
  float axisValue() const { return held_ ? value : 0.0f; }
  // The engine calls these when the control starts and stops being live: a
  // control comes on screen let go, and goes off screen let go.
  void onEnable() override { held_ = false; }
  void onDisable() override { held_ = false; }
  std::string axis;      // e.g. "Throttle" or "Steer"
  float value = 1.0f;    // added to the axis while held
  std::string label;
 private:
  bool held_ = false;
};

// An on-screen steering wheel. Grabbed and turned round its centre it
// writes angle / maxAngle (-1 full left .. +1 full right) to `axis`; let go,
// it springs back to the centre at `returnSpeed`.
class SteeringWheel : public Widget {
 public:
  static void describe(TypeBuilder<SteeringWheel>& t);
  // The UI pass calls this every frame the wheel is held, with the pointer's
  // offset from the wheel's centre in units of its radius (y down the
  // screen). The first call grabs; later calls turn the wheel by the angle
  // the pointer swept round the centre (clockwise = right). Inside
  // `deadRadius` the angle is too jumpy to use and the wheel stays put.
  void hold(Vec2 offset);
  // The pointer let go: the spring takes over.
  void release() { held_ = false; }
  // Real seconds since the last pass: while not held the wheel turns back
  // toward the centre (it works on the paused game too). `otherSteer`
  // (-1..1) is the steering the keys or a pad's stick give meanwhile: the
  // wheel on screen turns with it, as the truck's own wheel would, while
  // the axis the wheel writes stays at its spring's value.
  void advance(float seconds, float otherSteer = 0.0f);
  bool held() const { return held_; }
  float angle() const { return angle_; }  // degrees, clockwise positive
  // The angle the wheel is drawn at: its own while held or springing back,
  // else the other steering's.
  float shownAngle() const { return shown_; }
  float axisValue() const { return maxAngle > 0.0f ? angle_ / maxAngle : 0.0f; }
  // The engine calls these when the wheel starts and stops being live: let
  // go and centred.
  void onEnable() override { onDisable(); }
  void onDisable() override;
  std::string axis = "Steer";
  float maxAngle = 135.0f;     // degrees of wheel turn at full lock
  float returnSpeed = 720.0f;  // degrees per second back to the centre
  float deadRadius = 0.2f;     // of the wheel's radius
 private:
  bool held_ = false;
  bool hasLast_ = false;
  float lastPointer_ = 0.0f;  // pointer angle at the last pass, degrees
  float angle_ = 0.0f;
  float shown_ = 0.0f;
};

// An on-screen joystick: the knob follows the pointer within the base's
// radius; right and up write +1 to `horizontalAxis` and `verticalAxis`.
// Let go, the knob snaps back to the centre.
class Joystick : public Widget {
 public:
  static void describe(TypeBuilder<Joystick>& t);
  // The UI pass calls this every frame the stick is held, with the
  // pointer's offset from the centre in units of the base's radius (y down).
  void hold(Vec2 offset);
  void release();
  bool held() const { return held_; }
  Vec2 knob() const { return knob_; }  // within the unit disc, y down
  // Axis values: the knob's travel beyond the dead zone, rescaled to 0..1.
  float horizontal() const;
  float vertical() const;
  // The engine calls these when the stick starts and stops being live.
  void onEnable() override { release(); }
  void onDisable() override { release(); }
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float deadZone = 0.12f;  // of the radius, so a resting thumb does not creep
 private:
  bool held_ = false;
  Vec2 knob_{0.0f, 0.0f};
};

// Steering by the phone's tilt, the third steering scheme: while live it
// reads `tiltAxis` (degrees the platform reports the phone turned like a
// wheel, right positive) and writes to `axis` the turn from its centre past
// `deadZone` degrees, full lock at `fullTilt` degrees. The centre is the
// first reading after recentre(), or the first one at all: the frame the
// level is first shown, and each time the player picks tilt steering.
// Drawn as a level with a marker.
//
// No recentre at start(): a level hidden in the scene file starts in the
// frame after the one that showed it and took its centre, and by then the
// player may already be tilting (a slow phone's frame is long).
class TiltSteering : public Widget {
 public:
  static void describe(TypeBuilder<TiltSteering>& t);
  // The next reading becomes the centre (SteeringModeSwitch calls this when
  // the player switches to tilt steering).
  void recentre() { centred_ = false; }
  // writeHeldAxes calls this every pass with the tilt reading; returns the
  // axis value, -1 full left .. +1 full right.
  float sense(float degrees);
  float axisValue() const { return value_; }
  std::string tiltAxis = "Tilt";
  std::string axis = "Steer";
  float deadZone = 3.0f;   // degrees a resting hand wobbles
  float fullTilt = 25.0f;  // degrees from the centre to full lock
 private:
  bool centred_ = false;
  float centre_ = 0.0f;
  float value_ = 0.0f;
};

class Input;

// Replaces the held part of `input`'s axes with what the live on-screen
// controls in `live` add now. The UI backend calls this after every pass.
void writeHeldAxes(const std::vector<Component*>& live, Input& input);

template <>
struct FieldCodec<ButtonBinding> {
  static std::string read(const nlohmann::json& v, ResolveContext& ctx, ButtonBinding& out);
};

template <>
struct FieldRefs<ButtonBinding> {
  static constexpr bool kHolds = true;
  static void forget(ButtonBinding& b, const GoneObjects& gone) { FieldRefs<Component*>::forget(b.target, gone); }
};

}  // namespace snow
