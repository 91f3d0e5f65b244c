/*
 * Registers the widgets' scene fields and turns touch, pointer and tilt input into steering values
 * and button calls. The hold() methods keep a widget's state between calls, and writeHeldAxes()
 * gathers the values of the live widgets into the input's held axes. Button bindings are resolved
 * from JSON to a component and an operation at load, so a click only has to check that the target
 * still exists and call it.
 */
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

namespace {
template <class T>
void describeWidget(TypeBuilder<T>& t) {
  t.field("rect", &T::rect).field("color", &T::color).field("layer", &T::layer);
}
}  // namespace

void Panel::describe(TypeBuilder<Panel>& t) { describeWidget(t); }

void Text::describe(TypeBuilder<Text>& t) {
  describeWidget(t);
  t.field("text", &Text::text_)
      .field("touchText", &Text::touchText)
      .field("fontSize", &Text::fontSize)
      .field("align", &Text::align);
}

void Image::describe(TypeBuilder<Image>& t) {
  describeWidget(t);
  t.field("picture", &Image::picture_)
      .field("fillAmount", &Image::fillAmount_)
      .field("radial", &Image::radial);
}

void Button::describe(TypeBuilder<Button>& t) {
  describeWidget(t);
  t.field("label", &Button::label)
      .field("interactable", &Button::interactable_)
      .field("onClick", &Button::onClick)
      .field("key", &Button::key)
      .field("padButton", &Button::padButton)
      .field("shortcutOnRelease", &Button::shortcutOnRelease)
      .field("togglesHelp", &Button::togglesHelp);
  // Empty names mean no shortcut and pass. Others are looked up here so that a misspelt one stops
  // the load with a message.
  t.check([](const Button& b) -> std::string {
    Key k;
    PadButton p;
    if (!b.key.empty() && !keyFromName(b.key, k)) return "field key: no key named " + b.key;
    if (!b.padButton.empty() && !padButtonFromName(b.padButton, p))
      return "field padButton: no pad button named " + b.padButton + " (a, b, x, y, back, start, ...)";
    return {};
  });
  // op() takes only functions that return void, so click(), which returns a bool, cannot be bound
  // directly.
  t.op("click", &Button::press);
}

void HoldButton::describe(TypeBuilder<HoldButton>& t) {
  describeWidget(t);
  t.field("axis", &HoldButton::axis).field("value", &HoldButton::value).field("label", &HoldButton::label);
}

void SteeringWheel::describe(TypeBuilder<SteeringWheel>& t) {
  describeWidget(t);
  t.field("axis", &SteeringWheel::axis)
      .field("maxAngle", &SteeringWheel::maxAngle)
      .field("returnSpeed", &SteeringWheel::returnSpeed)
      .field("deadRadius", &SteeringWheel::deadRadius);
}

// Turns the wheel by how far the pointer sweeps around the hub, not to where it points. The first
// call after a grab just records the pointer's angle, so taking hold anywhere does not make the
// wheel jump.
void SteeringWheel::hold(Vec2 offset) {
  held_ = true;
  if (glm::length(offset) < deadRadius) {
    // Near the hub a tiny move is a huge angle: wait for the pointer to
    // leave it, and sweep from where it comes out.
    hasLast_ = false;
    return;
  }
  // y runs down the screen, so atan2 grows clockwise as seen.
  float pointer = glm::degrees(std::atan2(offset.y, offset.x));
  if (hasLast_) {
    // The shorter way round: a pointer crossing the wheel's left side goes
    // from +180 to -180 in one step but swept only a few degrees.
    float swept = std::remainder(pointer - lastPointer_, 360.0f);
    // From 170 to -170 the plain difference is -340, and the remainder makes it 20. Sweep past the
    // stop is dropped: with maxAngle 90, 80 plus 20 stays at 90, and sweeping back 5 gives 85 at
    // once.
    angle_ = std::clamp(angle_ + swept, -maxAngle, maxAngle);
  }
  lastPointer_ = pointer;
  hasLast_ = true;
}

void SteeringWheel::advance(float seconds) {
  if (held_) return;
  hasLast_ = false;
  float step = returnSpeed * std::max(seconds, 0.0f);
  // At a returnSpeed of 200, 0.1 seconds is a step of 20: -50 goes to -30, while 15 lands on 0
  // instead of overshooting to the other side.
  angle_ = std::fabs(angle_) <= step ? 0.0f : angle_ - std::copysign(step, angle_);
}

// A wheel disabled while held or turned starts centred and free when it is enabled again.
void SteeringWheel::onDisable() {
  held_ = false;
  hasLast_ = false;
  angle_ = 0.0f;
}

void TiltSteering::describe(TypeBuilder<TiltSteering>& t) {
  describeWidget(t);
  t.field("tiltAxis", &TiltSteering::tiltAxis)
      .field("axis", &TiltSteering::axis)
      .field("deadZone", &TiltSteering::deadZone)
      .field("fullTilt", &TiltSteering::fullTilt);
}

// The first reading becomes the neutral position, so steering is relative to how the device was
// held then. With centre 170, a reading of -170 is a turn of 20; with deadZone 5 and fullTilt 25
// that gives 15 / 20 = 0.75.
float TiltSteering::sense(float degrees) {
  if (!centred_) {
    centre_ = degrees;
    centred_ = true;
  }
  // The shorter way round, for a reading that wraps at +-180.
  float turn = std::remainder(degrees - centre_, 360.0f);
  float past = std::max(std::fabs(turn) - deadZone, 0.0f);
  // The floor keeps the division valid when fullTilt is not larger than deadZone.
  float span = std::max(fullTilt - deadZone, 1e-3f);
  value_ = std::copysign(std::min(past / span, 1.0f), turn);
  // copysign can leave a negative zero here; this makes it plain zero.
  if (past <= 0.0f) value_ = 0.0f;
  return value_;
}

void Joystick::describe(TypeBuilder<Joystick>& t) {
  describeWidget(t);
  t.field("horizontalAxis", &Joystick::horizontalAxis)
      .field("verticalAxis", &Joystick::verticalAxis)
      .field("deadZone", &Joystick::deadZone);
}

void Joystick::hold(Vec2 offset) {
  held_ = true;
  float length = glm::length(offset);
  // Beyond the rim only the direction counts: (1.2, 1.6) has length 2 and becomes (0.6, 0.8).
  // Inside the rim the offset is kept, so a half push stays half.
  knob_ = length > 1.0f ? offset / length : offset;
}

void Joystick::release() {
  held_ = false;
  knob_ = Vec2(0.0f);
}

namespace {
// One component of the knob past the dead zone, rescaled so the rim is 1.
float pastDeadZone(float v, float deadZone) {
  float a = std::fabs(v);
  // A dead zone of 1 or more leaves no travel and would divide by zero or less. Otherwise -0.6
  // with a dead zone of 0.2 gives -0.4 / 0.8 = -0.5, so the value starts from 0 at the edge
  // without a jump.
  if (a <= deadZone || deadZone >= 1.0f) return 0.0f;
  return std::copysign(std::min((a - deadZone) / (1.0f - deadZone), 1.0f), v);
}
}  // namespace

float Joystick::horizontal() const { return pastDeadZone(knob_.x, deadZone); }
// Up the screen is forward.
float Joystick::vertical() const { return pastDeadZone(-knob_.y, deadZone); }

// Rebuilds the held axes from nothing on each call, so a widget that was released or is no longer
// live leaves no value behind.
void writeHeldAxes(const std::vector<Component*>& live, Input& input) {
  input.clearHeldAxes();
  for (Component* c : live) {
    if (!c->isLive()) continue;
    if (auto* b = dynamic_cast<HoldButton*>(c)) {
      if (b->held() && !b->axis.empty()) input.addHeldAxis(b->axis, b->axisValue());
    } else if (auto* wheel = dynamic_cast<SteeringWheel*>(c)) {
      // A wheel let go still adds while it springs back.
      if (wheel->axisValue() != 0.0f && !wheel->axis.empty()) input.addHeldAxis(wheel->axis, wheel->axisValue());
    } else if (auto* tilt = dynamic_cast<TiltSteering*>(c)) {
      // Only once the platform reports a tilt: no reading, no steering.
      if (!input.hasAxis(tilt->tiltAxis) || tilt->axis.empty()) continue;
      float v = tilt->sense(input.axis(tilt->tiltAxis));
      if (v != 0.0f) input.addHeldAxis(tilt->axis, v);
    } else if (auto* stick = dynamic_cast<Joystick*>(c)) {
      if (!stick->held()) continue;
      if (!stick->horizontalAxis.empty()) input.addHeldAxis(stick->horizontalAxis, stick->horizontal());
      if (!stick->verticalAxis.empty()) input.addHeldAxis(stick->verticalAxis, stick->vertical());
    }
  }
}

// Returns whether the button accepted the click, which is true even without bindings. The observer
// runs before the bindings do.
bool Button::click() {
  if (!interactable_ || !isLive()) return false;
  if (const auto& observe = world().input().onButtonPress) observe(*this);
  // Copy: a binding may load a scene or change this button's bindings.
  auto bindings = onClick;
  for (const auto& b : bindings) {
    // A binding whose target went (destroyed, even earlier this frame)
    // does nothing.
    if (b.target && b.op && b.owner) b.op->call(*b.target, b.arg);
  }
  return true;
}

// Checks the binding step by step and returns the first problem as text. `out` is written only at
// the end, so a failed read leaves it unchanged.
std::string FieldCodec<ButtonBinding>::read(const nlohmann::json& v, ResolveContext& ctx,
                                            ButtonBinding& out) {
  if (!v.is_object()) return "expected {\"target\", \"type\", \"op\", \"arg\"}";
  if (!v.contains("target") || !v["target"].is_string()) return "binding needs a target path";
  if (!v.contains("type") || !v["type"].is_string()) return "binding needs a component type";
  if (!v.contains("op") || !v["op"].is_string()) return "binding needs an operation name";
  std::string path = v["target"].get<std::string>();
  std::string type = v["type"].get<std::string>();
  std::string op = v["op"].get<std::string>();
  SceneObject* o = ctx.objectAt(path);
  if (!o) return "no object at path " + path;
  Component* target = nullptr;
  for (Component* c : ctx.componentsOf(*o)) {
    if (c->typeName() == type) {
      target = c;
      break;
    }
  }
  if (!target) return "object " + path + " has no component " + type;
  const OpInfo* info = target->typeInfo()->findOp(op);
  if (!info) return "type " + type + " has no operation " + op;
  OpArg arg;
  const nlohmann::json* a = v.contains("arg") ? &v["arg"] : nullptr;
  // The stored alternative has to match the operation's kind exactly, because the call reads it
  // with std::get, which throws on another type. An int operation therefore refuses 2.5, and one
  // without an argument refuses even a null "arg".
  switch (info->arg) {
    case ArgKind::None:
      if (a) return "operation " + op + " takes no argument";
      break;
    case ArgKind::Bool:
      if (!a || !a->is_boolean()) return "operation " + op + " needs a bool argument";
      arg = a->get<bool>();
      break;
    case ArgKind::Int:
      if (!a || !a->is_number_integer()) return "operation " + op + " needs an int argument";
      {
        int n = 0;
        std::string err = FieldCodec<int>::read(*a, ctx, n);
        if (!err.empty()) return "operation " + op + ": " + err;
        arg = n;
      }
      break;
    case ArgKind::Float:
      if (!a || !fitsFloat(*a)) return "operation " + op + " needs a float argument";
      arg = a->get<float>();
      break;
    case ArgKind::String:
      if (!a || !a->is_string()) return "operation " + op + " needs a string argument";
      arg = a->get<std::string>();
      break;
  }
  // The ObjectRef to the target's object is what lets click() skip the binding once that object is
  // gone.
  out = ButtonBinding{target, info, std::move(arg), ObjectRef(o)};
  return {};
}

}  // namespace snow
