// Level 1 played end to end from the main menu through a game controller,
// and again through two fingers on the touch screen. The autoplay bot
// decides what to do (where to steer, when to press what); everything it
// does goes in as SDL events through the real input layer and the real UI:
//   pad:     left stick and triggers for its axes; the buttons a scene
//            button names (Y transform, B held for water, A jump, X punch)
//            for those presses; the D-pad's focus and A for the rest (menus,
//            dialogs), A to close an interstitial
//   fingers: one thumb on the gas or brake pedal, the other on the wheel
//            (the robot: one thumb on the joystick); taps for every button
// Only the 2D UI is drawn (the 3D frame adds nothing to what is tested).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ads/TestAdPlatform.h"
#include "game/Autoplay.h"
#include "input/SdlInput.h"
#include "physics/PhysicsBullet.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "render/WindowFixture.h"
#include "state/GameConstants.h"
#include "ui/UiShortcuts.h"

namespace snow::test {
namespace {

constexpr int kW = 320, kH = 180;
constexpr SDL_JoystickID kPad = 7;
constexpr int kMaxFrames = 60 * 90;

enum class Path { Pad, Fingers };

class PlayLevelOne : public WindowFixture {
 protected:
  void SetUp() override {
    openWindowOrSkip(kW, kH);
    if (!ui) return;
    AdPlatform::install(&ads);
    GameConstants::activeLevel = 1;
    GameConstants::isRoboActive = false;
    GameConstants::policyPanelOn = false;
    w.log().setKeepLines(true);
    ui->input = &w.engine().input();
    ui->dismissInterstitial = [this] { ads.dismissInterstitial(); };
    ui->adScreen = [this] {
      AdScreenView v;
      v.bannerShown = ads.screen().bannerShown;
      v.interstitialPlacement = ads.screen().interstitial;
      v.rewardedPlaying = ads.screen().rewardedPlaying;
      return v;
    };
    physics.attach();
    input.setWindowSize(kW, kH);
    w.engine().present = [this] {
      ui->setPointer(input.pointer());
      ui->setTouches(input.touches());
      ui->draw(w.engine().liveComponents());
      input.endFrame();
      renderer->present();
    };
    w.loadShipped("MainMenu");
  }
  void TearDown() override {
    bot.reset();
    // The scene goes while the ads it registered with are still here (they
    // are this fixture's, the world is the base's and outlives them).
    w.loadJson("Empty", R"({"objects": []})");
    if (ui) {
      ui->input = nullptr;
      ui->adScreen = nullptr;
      ui->dismissInterstitial = nullptr;
    }
    w.engine().present = nullptr;
    closeWindow();
    AdPlatform::install(nullptr);
  }

  // --- SDL events, pushed as the devices would send them ---
  void push(SDL_Event e) { SDL_PushEvent(&e); }
  void padAxis(SDL_GameControllerAxis a, float v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = kPad;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    push(e);
  }
  void padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = kPad;
    e.cbutton.button = static_cast<Uint8>(b);
    push(e);
    padHeld[b] = down;
  }
  void finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    push(e);
  }
  // A finger that the test keeps down while `want`, at (fx, fy).
  struct Thumb {
    SDL_FingerID id;
    bool down = false;
  };
  void hold(Thumb& t, bool want, float fx, float fy) {
    if (want) finger(t.down ? SDL_FINGERMOTION : SDL_FINGERDOWN, t.id, fx, fy);
    else if (t.down) finger(SDL_FINGERUP, t.id, fx, fy);
    t.down = want;
  }

  bool shown(const char* path) {
    SceneObject* o = w.engine().findByPath(path);
    return o && o->activeInHierarchy();
  }
  Vec2 centreOf(const char* path) {
    const Widget* wd = nullptr;
    for (const auto& c : w.at(path).components())
      if ((wd = dynamic_cast<Widget*>(c.get()))) break;
    return Vec2(wd->rect.x + wd->rect.z * 0.5f, wd->rect.y + wd->rect.w * 0.5f);
  }

  // The bot's presses: through the pad where the button names a pad button
  // (and the path is the pad), else a tap on the button's centre.
  bool pressThrough(Path path, const std::string& where) {
    SceneObject* o = w.engine().findByPath(where);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b || !b->interactable() || !b->isLive()) return false;
    const std::vector<WidgetBox>& boxes = ui->lastBoxes();
    bool ad = std::any_of(boxes.begin(), boxes.end(), [](const WidgetBox& x) { return x.kind == BoxKind::Interstitial; });
    if (ad) {
      // An interstitial covers the screen: a player closes it first (A on
      // the pad, a tap on it), then presses the button.
      if (path == Path::Pad) {
        padButton(SDL_CONTROLLER_BUTTON_A, true);
        releaseNext.push_back(SDL_CONTROLLER_BUTTON_A);
      } else {
        SDL_FingerID id = nextTap++;
        finger(SDL_FINGERDOWN, id, 0.5f, 0.5f);
        finger(SDL_FINGERUP, id, 0.5f, 0.5f);
      }
      ++adsClosed;
      pressNext = where;
      return true;
    }
    if (tappableButton(boxes, b) < 0) return false;  // covered: a player could not press it either
    PadButton pb;
    if (path == Path::Pad && padButtonFromName(b->padButton, pb)) {
      SDL_GameControllerButton sdl = SDL_GameControllerGetButtonFromString(b->padButton.c_str());
      if (b->shortcutOnRelease) {
        padButton(sdl, false);
      } else {
        // Held on when a partner button takes the release (B: water on
        // while held), else let go in the next frame.
        if (padHeld[sdl]) padButton(sdl, false);
        padButton(sdl, true);
        if (!heldForPartner(b)) releaseNext.push_back(sdl);
      }
      ++padPresses;
      return true;
    }
    if (path == Path::Pad) {
      // No pad button of its own: the D-pad takes the focus there, then A.
      navTarget = b;
      navFrames = 0;
      return true;
    }
    Vec2 c(b->rect.x + b->rect.z * 0.5f, b->rect.y + b->rect.w * 0.5f);
    SDL_FingerID id = nextTap++;
    finger(SDL_FINGERDOWN, id, c.x, c.y);
    finger(SDL_FINGERUP, id, c.x, c.y);
    ++taps;
    return true;
  }
  // One step of the pad's way to `navTarget`: A once the focus is on it,
  // else the D-pad toward it (the first press shows the focus).
  void navigate() {
    ASSERT_LT(++navFrames, 120) << "the focus did not reach " << navTarget->object().path();
    if (ui->focused() == navTarget) {
      padButton(SDL_CONTROLLER_BUTTON_A, true);
      releaseNext.push_back(SDL_CONTROLLER_BUTTON_A);
      navTarget = nullptr;
      ++focusPresses;
      return;
    }
    if (navFrames % 2 == 0) return;  // a press, then a frame let go
    SDL_GameControllerButton dir = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    if (const Widget* f = ui->focused()) {
      Vec2 from(f->rect.x + f->rect.z * 0.5f, f->rect.y + f->rect.w * 0.5f);
      Vec2 to(navTarget->rect.x + navTarget->rect.z * 0.5f, navTarget->rect.y + navTarget->rect.w * 0.5f);
      Vec2 d = (to - from) * Vec2(kW, kH);
      if (std::fabs(d.x) > std::fabs(d.y))
        dir = d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
      else
        dir = d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP;
    }
    padButton(dir, true);
    releaseNext.push_back(dir);
  }

  bool heldForPartner(const Button* b) {
    for (Component* c : w.engine().liveComponents())
      if (auto* other = dynamic_cast<Button*>(c))
        if (other != b && other->shortcutOnRelease && other->padButton == b->padButton) return true;
    return false;
  }

  // The bot's axes, taken back out of the input state and given again
  // through the path's own device.
  void axesThrough(Path path) {
    Input& in = w.engine().input();
    float h = in.axis("Horizontal") - in.heldAxis("Horizontal");
    float v = in.axis("Vertical") - in.heldAxis("Vertical");
    in.setAxis("Horizontal", 0.0f);
    in.setAxis("Vertical", 0.0f);
    if (path == Path::Pad) {
      // Past the stick's dead zone, so the layer reads back what the bot meant.
      auto stick = [](float x) {
        return x == 0.0f ? 0.0f : std::copysign(SdlInput::kStickDeadZone + std::fabs(x) * (1.0f - SdlInput::kStickDeadZone), x);
      };
      padAxis(SDL_CONTROLLER_AXIS_LEFTX, stick(h));
      padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
      padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, std::max(v, 0.0f));
      padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, std::max(-v, 0.0f));
      return;
    }
    bool truck = shown("/MainCanvas/CarControls/Wheel");
    bool robot = shown("/MainCanvas/RoboControls/Joystick");
    if (!truck) {
      hold(gasThumb, false, 0, 0);
      hold(brakeThumb, false, 0, 0);
      hold(wheelThumb, false, 0, 0);
    } else {
      // The pedals are on or off: a part throttle is the pedal pressed that
      // share of the frames.
      throttleDebt += std::fabs(v);
      bool pedal = throttleDebt >= 1.0f;
      if (pedal) throttleDebt -= 1.0f;
      Vec2 gas = centreOf("/MainCanvas/CarControls/GasPedal"), brake = centreOf("/MainCanvas/CarControls/BrakePedal");
      hold(gasThumb, pedal && v > 0.0f, gas.x, gas.y);
      hold(brakeThumb, pedal && v < 0.0f, brake.x, brake.y);
      // The wheel: the thumb takes the rim where the wheel stands and turns
      // it to the angle that steers as the bot wants.
      auto& wheel = w.get<SteeringWheel>("/MainCanvas/CarControls/Wheel");
      Vec2 wc = centreOf("/MainCanvas/CarControls/Wheel");
      float radius = std::min(wheel.rect.z * kW, wheel.rect.w * kH) * 0.5f;
      float angle = glm::radians(wheelThumb.down ? std::clamp(h, -1.0f, 1.0f) * wheel.maxAngle : wheel.angle());
      hold(wheelThumb, true, wc.x + std::sin(angle) * 0.8f * radius / kW, wc.y - std::cos(angle) * 0.8f * radius / kH);
    }
    if (!robot) {
      hold(stickThumb, false, 0, 0);
    } else {
      // The robot's joystick: the knob past the dead zone by what the bot wants.
      auto& stick = w.get<Joystick>("/MainCanvas/RoboControls/Joystick");
      Vec2 jc = centreOf("/MainCanvas/RoboControls/Joystick");
      float jr = std::min(stick.rect.z * kW, stick.rect.w * kH) * 0.5f;
      auto knob = [&](float x) {
        return x == 0.0f ? 0.0f : std::copysign(stick.deadZone + std::fabs(x) * (1.0f - stick.deadZone), x);
      };
      Vec2 k(knob(h), -knob(v));
      if (glm::length(k) > 0.98f) k *= 0.98f / glm::length(k);
      hold(stickThumb, h != 0.0f || v != 0.0f, jc.x + k.x * jr / kW, jc.y + k.y * jr / kH);
    }
    int down = gasThumb.down + brakeThumb.down + wheelThumb.down + stickThumb.down;
    mostThumbs = std::max(mostThumbs, down);
  }

  // One frame as the run loop makes it: the bot looks and acts through the
  // devices, the events go through the input layer, then the frame.
  void frame(Path path) {
    for (SDL_GameControllerButton b : releaseNext) padButton(b, false);
    releaseNext.clear();
    if (navTarget) navigate();
    if (!pressNext.empty()) {
      std::string where = pressNext;
      pressNext.clear();
      pressThrough(path, where);
    }
    ads.advance(1.0 / 60.0);
    bot->beforeFrame();
    axesThrough(path);
    pumpEvents(input);
    input.beforeFrame(w.engine().input(), 1.0 / 60.0);
    w.step();
  }

  bool play(Path path) {
    bot = std::make_unique<Autoplay>(w.engine(), 1, &physics);
    bot->pressWith = [this, path](const std::string& where) { return pressThrough(path, where); };
    for (int i = 0; i < kMaxFrames && !bot->done(); ++i) frame(path);
    bot->endRun();
    return w.log().contains("info: autoplay: stopped: played the level asked for");
  }
  std::string autoplayLines() {
    std::string out;
    for (const std::string& l : w.log().lines())
      if (l.find("autoplay") != std::string::npos || l.rfind("error", 0) == 0) out += l + "\n";
    return out;
  }
  bool completed() const {
    for (const std::string& l : const_cast<PlayLevelOne*>(this)->w.log().lines())
      if (l.rfind("info: autoplay: level 1 complete in ", 0) == 0) return true;
    return false;
  }

  TestAdPlatform ads;
  PhysicsBullet physics{w.engine()};
  SdlInput input;
  std::unique_ptr<Autoplay> bot;
  std::map<SDL_GameControllerButton, bool> padHeld;
  std::vector<SDL_GameControllerButton> releaseNext;
  Thumb gasThumb{1}, brakeThumb{2}, wheelThumb{3}, stickThumb{4};
  SDL_FingerID nextTap = 100;
  float throttleDebt = 0.0f;
  int padPresses = 0, taps = 0, mostThumbs = 0, adsClosed = 0;
  std::string pressNext;  // a press waiting for the interstitial to go
  Button* navTarget = nullptr;  // where the pad's focus is going
  int navFrames = 0, focusPresses = 0;
};

TEST_F(PlayLevelOne, WithAGamepad) {
  EXPECT_TRUE(play(Path::Pad)) << autoplayLines();
  EXPECT_TRUE(completed()) << "level 1 complete";
  EXPECT_GE(padPresses, 4) << "transform, water on and off, jumps went through the pad";
  EXPECT_TRUE(shown("/LevelCompletePanel"));
  EXPECT_GE(adsClosed, 1) << "the play button's interstitial closed with A";
  EXPECT_GE(focusPresses, 5) << "consent, play, the level tile, play, the objective's OK: by the focus";
  EXPECT_EQ(taps, 0) << "no finger touched the screen";
}

TEST_F(PlayLevelOne, WithTwoFingers) {
  EXPECT_TRUE(play(Path::Fingers)) << autoplayLines();
  EXPECT_TRUE(completed()) << "level 1 complete";
  EXPECT_EQ(mostThumbs, 2) << "a pedal and the wheel at once, never more";
  EXPECT_GE(taps, 8);
  EXPECT_TRUE(shown("/LevelCompletePanel"));
}

}  // namespace
}  // namespace snow::test
