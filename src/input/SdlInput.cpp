#include "input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Input.h"

namespace snow {

namespace {

std::optional<Key> keyFor(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return Key::LeftAlt;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return Key::LeftControl;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_E: return Key::E;
    case SDL_SCANCODE_F: return Key::F;
    case SDL_SCANCODE_Q: return Key::Q;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_T: return Key::T;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_H: return Key::H;
    default: return std::nullopt;
  }
}

int buttonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void addAxis(Input& input, const char* name, float delta) { input.setAxis(name, input.axis(name) + delta); }

std::optional<PadButton> padButtonFor(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

// A stick axis past the dead zone, rescaled so full deflection is 1.
float pastDeadZone(float v, float dead) {
  float a = std::fabs(v);
  if (a <= dead) return 0.0f;
  return std::copysign(std::min((a - dead) / (1.0f - dead), 1.0f), v);
}

}  // namespace

SdlInput::SdlInput() {
  // Touches arrive as finger events only; SDL's made-up mouse events would
  // press the UI a second time under the first finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

SdlInput::~SdlInput() {
  for (auto& [id, pad] : opened_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
}

void SdlInput::handleEvent(const SDL_Event& e, Input& input, const UiHitTest& uiAt) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keyEvent(e, input);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      mouseEvent(e, input, uiAt);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.inside = false;
      if (e.window.event == SDL_WINDOWEVENT_ENTER) pointer_.inside = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        releaseAll(input);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      touchEvent(e, input, uiAt);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padEvent(e, input);
      break;
    default:
      break;
  }
}

void SdlInput::keyEvent(const SDL_Event& e, Input& input) {
  bool down = e.type == SDL_KEYDOWN;
  if (!down && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                e.key.keysym.sym == SDLK_AC_BACK))
    input.setBackReleased(true);
  std::optional<Key> k = keyFor(e.key.keysym.scancode);
  if (!k) return;
  const size_t i = static_cast<size_t>(*k);
  if (down) {
    pressedSinceFrame_.set(i);
    releaseAtFrame_.reset(i);
    releaseAfterFrame_.reset(i);
  } else if (pressedSinceFrame_.test(i)) {
    // No frame has seen this press yet: the next one does.
    releaseAfterFrame_.set(i);
    return;
  }
  input.setKey(*k, down);
  updateAxes(input);
}

void SdlInput::mouseEvent(const SDL_Event& e, Input& input, const UiHitTest& uiAt) {
  auto onUi = [&](float x, float y) { return uiAt && uiAt(x, y); };
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    pointer_.inside = true;
    pointer_.x = static_cast<float>(e.motion.x);
    pointer_.y = static_cast<float>(e.motion.y);
    bool uiHeld = uiHolds_[0] || uiHolds_[1] || uiHolds_[2];
    if (!uiHeld) {
      addAxis(input, "Mouse X", static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel);
      // Screen y runs down; the axis runs up.
      addAxis(input, "Mouse Y", -static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel);
    }
    return;
  }
  if (e.type == SDL_MOUSEWHEEL) {
    if (pointer_.inside && onUi(pointer_.x, pointer_.y)) return;
    float notches = static_cast<float>(e.wheel.y);
    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    addAxis(input, "Mouse ScrollWheel", notches * kScrollPerNotch);
    return;
  }
  int b = buttonIndex(e.button.button);
  if (b < 0 || e.button.which == SDL_TOUCH_MOUSEID) return;
  pointer_.inside = true;
  pointer_.x = static_cast<float>(e.button.x);
  pointer_.y = static_cast<float>(e.button.y);
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    pointer_.down[b] = true;
    pointer_.pressed[b] = true;
    if (onUi(pointer_.x, pointer_.y)) {
      uiHolds_[b] = true;
    } else {
      gameHolds_[b] = true;
      input.setMouseButton(b, true);
    }
    return;
  }
  pointer_.down[b] = false;
  uiHolds_[b] = false;
  if (gameHolds_[b]) {
    gameHolds_[b] = false;
    input.setMouseButton(b, false);
  }
}

void SdlInput::padEvent(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the device index here; later events carry the instance id.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (opened_.count(id))
          SDL_GameControllerClose(c);  // SDL counts opens; one is ours already
        else
          opened_[id] = c;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      int32_t id = e.cdevice.which;
      auto it = opened_.find(id);
      if (it != opened_.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        opened_.erase(it);
      }
      // What the pad held lets go, as when a key is released.
      pads_.erase(id);
      updateAxes(input);
      updatePadButtons(input);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) break;
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      pads_[e.caxis.which].axes[e.caxis.axis] = std::clamp(v, -1.0f, 1.0f);
      updateAxes(input);
      break;
    }
    default: {  // a pad button down or up
      std::optional<PadButton> b = padButtonFor(e.cbutton.button);
      if (!b) break;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      uint32_t bit = 1u << static_cast<int>(*b);
      Pad& pad = pads_[e.cbutton.which];
      if (down)
        pad.buttons |= bit;
      else
        pad.buttons &= ~bit;
      if (!down && *b == PadButton::Back) input.setBackReleased(true);
      updatePadButtons(input);
      break;
    }
  }
}

void SdlInput::touchEvent(const SDL_Event& e, Input& input, const UiHitTest& uiAt) {
  int64_t id = e.tfinger.fingerId;
  float x = e.tfinger.x * width_, y = e.tfinger.y * height_;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id && t.down; });
  if (e.type == SDL_FINGERDOWN) {
    if (it == touches_.end()) it = touches_.insert(touches_.end(), Touch{id, x, y, true, true});
    it->x = x;
    it->y = y;
    fingerOnUi_[id] = uiAt && uiAt(x, y);
    return;
  }
  if (it == touches_.end()) return;  // a finger that went down before we listened
  bool onUi = fingerOnUi_[id];
  if (e.type == SDL_FINGERMOTION && !onUi) {
    // A finger dragged over the scene looks round, as the mouse does.
    addAxis(input, "Mouse X", e.tfinger.dx * width_ * kMouseAxisPerPixel);
    addAxis(input, "Mouse Y", -e.tfinger.dy * height_ * kMouseAxisPerPixel);
  }
  it->x = x;
  it->y = y;
  if (e.type == SDL_FINGERUP) {
    it->down = false;
    fingerOnUi_.erase(id);
  }
}

// A hidden window is a web page put in the background (visibilitychange);
// the desktop sends it when the window is hidden.
bool SdlInput::isBackgroundEvent(const SDL_Event& e) {
  if (e.type == SDL_APP_WILLENTERBACKGROUND) return true;
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN);
}

bool SdlInput::isForegroundEvent(const SDL_Event& e) {
  if (e.type == SDL_APP_DIDENTERFOREGROUND) return true;
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN);
}

void SdlInput::beforeFrame(Input& input, double seconds) {
  // Taps of the last pump were seen by the last frame: they let go now.
  // Taps of this pump stay pressed through this frame.
  bool released = false;
  for (int i = 0; i < kKeyCount; ++i)
    if (releaseAtFrame_.test(static_cast<size_t>(i))) {
      input.setKey(static_cast<Key>(i), false);
      released = true;
    }
  if (released) updateAxes(input);
  releaseAtFrame_ = releaseAfterFrame_;
  releaseAfterFrame_.reset();
  pressedSinceFrame_.reset();
  float lx = 0.0f, ly = 0.0f;
  for (const auto& [id, pad] : pads_) {
    lx += pastDeadZone(pad.axes[SDL_CONTROLLER_AXIS_RIGHTX], kStickDeadZone);
    ly += pastDeadZone(pad.axes[SDL_CONTROLLER_AXIS_RIGHTY], kStickDeadZone);
  }
  float step = kStickLookPerSecond * static_cast<float>(seconds);
  if (lx != 0.0f) addAxis(input, "Mouse X", std::clamp(lx, -1.0f, 1.0f) * step);
  // Stick y runs down, as the screen's.
  if (ly != 0.0f) addAxis(input, "Mouse Y", -std::clamp(ly, -1.0f, 1.0f) * step);
}

void SdlInput::endFrame() {
  for (bool& p : pointer_.pressed) p = false;
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !t.down; }),
                 touches_.end());
  for (Touch& t : touches_) t.pressed = false;
}

void SdlInput::releaseAll(Input& input) {
  for (int i = 0; i < kKeyCount; ++i) input.setKey(static_cast<Key>(i), false);
  pressedSinceFrame_.reset();
  releaseAtFrame_.reset();
  releaseAfterFrame_.reset();
  for (int b = 0; b < 3; ++b) {
    input.setMouseButton(b, false);
    pointer_.down[b] = false;
    uiHolds_[b] = gameHolds_[b] = false;
  }
  // Fingers and pads: the window no longer hears their lifts, so they let
  // go now and report afresh once focus is back.
  for (Touch& t : touches_) t.down = false;
  fingerOnUi_.clear();
  pads_.clear();
  updatePadButtons(input);
  // A pedal held when the window lost focus lets go now, not at the next
  // UI pass.
  input.clearHeldAxes();
  updateAxes(input);
}

void SdlInput::updateAxes(Input& input) {
  auto held = [&](Key a, Key b) { return input.key(a) || input.key(b); };
  float h = (held(Key::RightArrow, Key::D) ? 1.0f : 0.0f) - (held(Key::LeftArrow, Key::A) ? 1.0f : 0.0f);
  float v = (held(Key::UpArrow, Key::W) ? 1.0f : 0.0f) - (held(Key::DownArrow, Key::S) ? 1.0f : 0.0f);
  float throttle = 0.0f;
  bool anyPad = !pads_.empty();
  for (const auto& [id, pad] : pads_) {
    h += pastDeadZone(pad.axes[SDL_CONTROLLER_AXIS_LEFTX], kStickDeadZone);
    // Stick y runs down; forward is up.
    v -= pastDeadZone(pad.axes[SDL_CONTROLLER_AXIS_LEFTY], kStickDeadZone);
    throttle += std::max(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], 0.0f) -
                std::max(pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT], 0.0f);
  }
  input.setAxis("Horizontal", std::clamp(h, -1.0f, 1.0f));
  input.setAxis("Vertical", std::clamp(v, -1.0f, 1.0f));
  // The triggers own the set part of "Throttle" only while a pad is there;
  // the on-screen pedals add their held part on top either way.
  if (anyPad || input.axis("Throttle") != input.heldAxis("Throttle"))
    input.setAxis("Throttle", std::clamp(throttle, -1.0f, 1.0f));
}

void SdlInput::updatePadButtons(Input& input) {
  uint32_t all = 0;
  for (const auto& [id, pad] : pads_) all |= pad.buttons;
  for (int b = 0; b < kPadButtonCount; ++b) input.setPadButton(static_cast<PadButton>(b), (all >> b) & 1u);
}

}  // namespace snow
