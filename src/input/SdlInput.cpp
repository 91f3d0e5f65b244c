#include "input/SdlInput.h"

#include <SDL.h>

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

}  // namespace

void SdlInput::handleEvent(const SDL_Event& e, Input& input, const UiHitTest& uiAt) {
  auto onUi = [&](float x, float y) { return uiAt && uiAt(x, y); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      if (!down && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK ||
                    e.key.keysym.sym == SDLK_AC_BACK))
        input.setBackReleased(true);
      if (std::optional<Key> k = keyFor(e.key.keysym.scancode)) {
        input.setKey(*k, down);
        updateDirectionAxes(input);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      pointer_.inside = true;
      pointer_.x = static_cast<float>(e.motion.x);
      pointer_.y = static_cast<float>(e.motion.y);
      bool uiHeld = uiHolds_[0] || uiHolds_[1] || uiHolds_[2];
      if (!uiHeld) {
        addAxis(input, "Mouse X", static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel);
        // Screen y runs down; the axis runs up.
        addAxis(input, "Mouse Y", -static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = buttonIndex(e.button.button);
      if (b < 0) break;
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
      } else {
        pointer_.down[b] = false;
        uiHolds_[b] = false;
        if (gameHolds_[b]) {
          gameHolds_[b] = false;
          input.setMouseButton(b, false);
        }
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (pointer_.inside && onUi(pointer_.x, pointer_.y)) break;
      float notches = static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      addAxis(input, "Mouse ScrollWheel", notches * kScrollPerNotch);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.inside = false;
      if (e.window.event == SDL_WINDOWEVENT_ENTER) pointer_.inside = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(input);
      break;
    default:
      break;
  }
}

void SdlInput::endFrame() {
  for (bool& p : pointer_.pressed) p = false;
}

void SdlInput::releaseAll(Input& input) {
  // Key::T is the last key of the enumeration.
  for (int i = 0; i <= static_cast<int>(Key::T); ++i) input.setKey(static_cast<Key>(i), false);
  for (int b = 0; b < 3; ++b) {
    input.setMouseButton(b, false);
    pointer_.down[b] = false;
    uiHolds_[b] = gameHolds_[b] = false;
  }
  // A pedal held when the window lost focus lets go now, not at the next
  // UI pass.
  input.clearHeldAxes();
  updateDirectionAxes(input);
}

void SdlInput::updateDirectionAxes(Input& input) {
  auto held = [&](Key a, Key b) { return input.key(a) || input.key(b); };
  float h = (held(Key::RightArrow, Key::D) ? 1.0f : 0.0f) - (held(Key::LeftArrow, Key::A) ? 1.0f : 0.0f);
  float v = (held(Key::UpArrow, Key::W) ? 1.0f : 0.0f) - (held(Key::DownArrow, Key::S) ? 1.0f : 0.0f);
  input.setAxis("Horizontal", h);
  input.setAxis("Vertical", v);
}

}  // namespace snow
