// Keys and pad buttons that press scene buttons, and the pad's focus.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Input.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "support/TestWorld.h"
#include "ui/UiShortcuts.h"

namespace snow::test {
namespace {

// Feeds presses to a small scene and checks which scene buttons they reach, then checks what the
// help text says about those controls. A test loads a JSON scene into a TestWorld, lays its live
// components out at 1280 x 720, and passes the resulting boxes with an Input to shortcutPresses or
// UiFocus, or the boxes alone to helpLines. The boxes decide what counts as on screen, so a change
// to the scene shows only in a layout made after it. The focus runs before the shortcuts, since
// its claim on the pad's A is an argument to them.
constexpr float kW = 1280.0f, kH = 720.0f;

// A HUD with a pause button drawn as a sign (II, P / Start), a transform button (T / Y), a pair of water buttons that one
// pad button holds (B down: on, B up: off), a jump button on A, and a pause
// panel that can cover all of them with its own two buttons on Start.
const char* kHud = R"({"objects": [
  {"name": "PauseBtn", "components": [{"type": "Button", "label": "II", "rect": [0.02, 0.02, 0.06, 0.08],
                                       "key": "P", "padButton": "start"}]},
  {"name": "Transform", "components": [{"type": "Button", "label": "Transform", "rect": [0.8, 0.1, 0.1, 0.1],
                                        "key": "T", "padButton": "y"}]},
  {"name": "WaterOn", "components": [{"type": "Button", "label": "Water", "rect": [0.8, 0.3, 0.1, 0.1],
                                      "key": "E", "padButton": "b"}]},
  {"name": "WaterOff", "components": [{"type": "Button", "label": "Stop", "rect": [0.8, 0.45, 0.1, 0.1],
                                       "key": "E", "padButton": "b", "shortcutOnRelease": true}]},
  {"name": "Jump", "components": [{"type": "Button", "label": "Jump", "rect": [0.65, 0.8, 0.1, 0.1], "padButton": "a"}]},
  {"name": "Pause", "active": false, "components": [{"type": "Panel", "layer": 10, "rect": [0, 0, 1, 1]}],
   "children": [
     {"name": "Resume", "components": [{"type": "Button", "layer": 11, "label": "Resume", "rect": [0.4, 0.3, 0.2, 0.1],
                                        "padButton": "start"}]},
     {"name": "Restart", "components": [{"type": "Button", "layer": 11, "label": "Restart", "rect": [0.4, 0.5, 0.2, 0.1]}]},
     {"name": "Levels", "components": [{"type": "Button", "layer": 11, "label": "Levels", "rect": [0.4, 0.7, 0.2, 0.1]}]}]}
]})";

// Keeps the order of the presses, so comparing the result checks the sequence as well as the set:
// on before off for the water pair. Each pointer is dereferenced, so the list must hold no null.
std::vector<std::string> names(const std::vector<Button*>& buttons) {
  std::vector<std::string> out;
  for (Button* b : buttons) out.push_back(b->object().name());
  return out;
}

// Each test gets its own world with kHud loaded and the pause panel still inactive, so panels
// opened or buttons disabled in one test do not reach the next.
class UiShortcuts : public ::testing::Test {
 protected:
  void SetUp() override { w.loadJson("S", kHud); }
  // Lays the scene out anew on each call. Call it again after activating or disabling something:
  // boxes kept from before would still describe the old screen.
  std::vector<WidgetBox> boxes() { return layoutWidgets(w.engine().liveComponents(), kW, kH); }
  TestWorld w;
  // No test here ends a frame on this one, so a press put into it stays fresh over several
  // shortcutPresses calls. Tests that need a new press each time make a local Input instead.
  Input in;
};

TEST_F(UiShortcuts, KeysAndPadButtonsPressWhatIsOnScreenOncePerPress) {
  struct Case {
    const char* name;
    std::function<void(Input&)> act;
    // Object names in the order the presses are expected, empty when nothing should answer.
    std::vector<std::string> pressed;
  };
  const Case cases[] = {
      {"T down", [](Input& i) { i.setKey(Key::T, true); }, {"Transform"}},
      {"pad Y down", [](Input& i) { i.setPadButton(PadButton::Y, true); }, {"Transform"}},
      {"E down: water on", [](Input& i) { i.setKey(Key::E, true); }, {"WaterOn"}},
      {"pad B down then up in one frame: on, then off",
       [](Input& i) {
         // Both edges land before the frame ends, so the press must not be lost to the release
         // that follows it. WaterOn answers the press and WaterOff, marked shortcutOnRelease,
         // answers the release.
         i.setPadButton(PadButton::B, true);
         i.setPadButton(PadButton::B, false);
       },
       {"WaterOn", "WaterOff"}},
      {"pad A: jump", [](Input& i) { i.setPadButton(PadButton::A, true); }, {"Jump"}},
      {"a key nobody names", [](Input& i) { i.setKey(Key::Q, true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Input per case, so a key still down from one row cannot press anything in the next.
    Input input;
    c.act(input);
    EXPECT_EQ(names(shortcutPresses(boxes(), input)), c.pressed);
    // Ends the frame without releasing anything: T, for one, is still down, but its press belonged
    // to the frame before, so the second call must come back empty.
    input.endFrame();
    EXPECT_TRUE(shortcutPresses(boxes(), input).empty()) << "held is not pressed again";
  }
}

TEST_F(UiShortcuts, ACoveredButtonDoesNotAnswerItsShortcut) {
  w.at("/Pause").setActive(true);
  w.step();
  in.setKey(Key::T, true);
  in.setPadButton(PadButton::Start, true);
  // Two buttons name Start, PauseBtn and Resume. The full-screen panel on layer 10 lies over
  // PauseBtn, while Resume on layer 11 lies over the panel, so one press of Start reaches just one
  // of them.
  EXPECT_EQ(names(shortcutPresses(boxes(), in)), (std::vector<std::string>{"Resume"}))
      << "the pause panel shields the transform button; Start resumes";
  // The same Start press is still fresh in the input, so the empty result comes from Resume being
  // disabled. The press must not fall through to PauseBtn, which the panel still covers.
  w.get<Button>("/Pause/Resume").setInteractable(false);
  EXPECT_TRUE(shortcutPresses(boxes(), in).empty());
}

TEST_F(UiShortcuts, TheDpadMovesTheFocusAndAPressesIt) {
  w.at("/Pause").setActive(true);
  w.step();
  // Lives across all the frames below: the inputs are thrown away after each one, so the focused
  // button is remembered here alone.
  UiFocus focus;
  // Plays one frame with a single new press and gives the name of the button that the focus
  // pressed, or "" for none. Making the Input inside means that the same direction twice counts as
  // two presses, with no release between.
  auto frame = [&](PadButton b) {
    Input input;
    input.setPadButton(b, true);
    Button* pressed = focus.update(boxes(), input);
    return pressed ? pressed->object().name() : std::string();
  };
  auto focused = [&] { return focus.focused() ? focus.focused()->object().name() : std::string(); };
  EXPECT_EQ(frame(PadButton::DpadDown), "");
  EXPECT_EQ(focused(), "Resume") << "the first press shows the focus on the first button";
  frame(PadButton::DpadDown);
  EXPECT_EQ(focused(), "Restart");
  frame(PadButton::DpadDown);
  // From Resume at 0.3 the presses go to Restart at 0.5, then Levels at 0.7. This last one has
  // nowhere lower to go and must not wrap round to Resume.
  frame(PadButton::DpadDown);
  EXPECT_EQ(focused(), "Levels") << "stays on the last one";
  frame(PadButton::DpadUp);
  EXPECT_EQ(focused(), "Restart");
  EXPECT_EQ(frame(PadButton::A), "Restart");
  // Says that the focus used this A, so that the caller can keep the same press from also reaching
  // a button whose shortcut is A.
  EXPECT_TRUE(focus.tookPadA());
  // The panel closes: the focus goes with it and A is the jump button's again.
  w.at("/Pause").setActive(false);
  w.step();
  Input a;
  a.setPadButton(PadButton::A, true);
  // The update has to come first: it is what sees that the focused button has left the layout and
  // drops it. Only then do focused() and tookPadA() speak for this frame.
  EXPECT_EQ(focus.update(boxes(), a), nullptr);
  EXPECT_EQ(focus.focused(), nullptr);
  EXPECT_FALSE(focus.tookPadA());
  // The third argument carries the focus's claim on A. It is false here, so A goes to Jump.
  EXPECT_EQ(names(shortcutPresses(boxes(), a, focus.tookPadA())), (std::vector<std::string>{"Jump"}));
}

TEST_F(UiShortcuts, HelpListsTheFixedControlsAndTheShortcutsOnScreen) {
  std::vector<std::string> lines = helpLines(boxes());
  // Matches whole lines, so the spacing inside an expected line counts too.
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("Transform: T / Y"));
  EXPECT_TRUE(has("Pause: P / Start")) << "a sign is named by what it does";
  EXPECT_TRUE(has("Water: E / B"));
  EXPECT_FALSE(has("Stop: E / B")) << "the release half of a hold is not a control of its own";
  // One of the fixed lines: the scene has no punch button and its jump button names no key, yet
  // both appear here.
  EXPECT_TRUE(has("Jump: Space / A      Punch: F / X"));
}

// The truck's and the robot's heads-up display as a phone shows them: the
// pause sign, the help's "?", Transform, and the form's controls.
const char* kTouchHud = R"({"objects": [
  {"name": "PauseBtn", "components": [{"type": "Button", "label": "II", "rect": [0.02, 0.02, 0.06, 0.08],
                                       "key": "P", "padButton": "start"}]},
  {"name": "HelpBtn", "components": [{"type": "Button", "label": "?", "rect": [0.27, 0.02, 0.06, 0.08],
                                      "togglesHelp": true}]},
  {"name": "TransformBtn", "components": [{"type": "Button", "label": "Transform", "rect": [0.86, 0.03, 0.12, 0.12],
                                           "key": "T", "padButton": "y"}]},
  {"name": "Truck", "children": [
    {"name": "Gas", "components": [{"type": "HoldButton", "label": "GAS", "rect": [0.865, 0.54, 0.11, 0.4],
                                    "axis": "Throttle", "value": 1}]},
    {"name": "Brake", "components": [{"type": "HoldButton", "label": "BRAKE", "rect": [0.74, 0.66, 0.11, 0.28],
                                      "axis": "Throttle", "value": -1}]},
    {"name": "Wheel", "components": [{"type": "SteeringWheel", "rect": [0.025, 0.56, 0.21, 0.3733]}]},
    {"name": "Arrows", "active": false, "children": [
      {"name": "Left", "components": [{"type": "HoldButton", "label": "\u25c0", "rect": [0.025, 0.68, 0.1, 0.26],
                                       "axis": "Steer", "value": -1}]},
      {"name": "Right", "components": [{"type": "HoldButton", "label": "\u25b6", "rect": [0.14, 0.68, 0.1, 0.26],
                                        "axis": "Steer", "value": 1}]}]},
    {"name": "Tilt", "active": false, "components": [{"type": "TiltSteering", "rect": [0.025, 0.8, 0.22, 0.1]}]},
    {"name": "SirenBtn", "components": [{"type": "Button", "label": "Siren", "rect": [0.86, 0.17, 0.12, 0.115],
                                         "key": "R", "padButton": "rightshoulder"}]},
    {"name": "ChangeControlsBtn", "components": [
      {"type": "Image", "picture": "steering_buttons", "rect": [0.86, 0.305, 0.12, 0.115], "layer": 2},
      {"type": "Button", "label": "", "rect": [0.86, 0.305, 0.12, 0.115], "layer": 3, "color": [1, 1, 1, 0]}]}]},
  {"name": "Robot", "active": false, "children": [
    {"name": "Joystick", "components": [{"type": "Joystick", "rect": [0.025, 0.56, 0.21, 0.3733]}]},
    {"name": "WaterOn", "components": [{"type": "Button", "label": "Water", "rect": [0.86, 0.17, 0.12, 0.115],
                                        "key": "E", "padButton": "b"}]},
    {"name": "WaterOff", "components": [{"type": "Button", "label": "Stop water", "rect": [0.86, 0.305, 0.12, 0.115],
                                         "key": "E", "padButton": "b", "shortcutOnRelease": true}]},
    {"name": "Punch", "components": [{"type": "Button", "label": "Punch", "rect": [0.865, 0.7, 0.11, 0.2],
                                      "padButton": "x"}]},
    {"name": "Jump", "components": [{"type": "Button", "label": "Jump", "rect": [0.74, 0.76, 0.11, 0.16],
                                     "padButton": "a"}]}]}
]})";

// Each row sets up one form and one way of steering, then checks the help both ways: the lines it
// must hold, and the words that no line may hold.
TEST(UiHelp, ByTouchTheHelpNamesTheTouchControlsAndOnTheDesktopTheKeys) {
  struct Case {
    const char* name;
    bool robot;
    // The robot rows say Wheel as well. The truck is inactive there, so the value only keeps the
    // off-screen wheel check below from running.
    const char* steering;  // the truck's: Wheel, Arrows or Tilt
    bool touch;
    // Lines that must be among the help's, not the whole list: further lines are allowed unless a
    // check below rules them out.
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"truck by touch", false, "Wheel", true,
       {"Controls (touch)", "Wheel: turn it round to steer", "GAS: hold to drive", "BRAKE: hold to brake, then reverse",
        "II: pause", "?: this help (tap again to close)", "Transform: tap", "Siren: tap",
        "Steering picture: picks wheel or arrows"}},
      {"truck on arrows by touch", false, "Arrows", true,
       {"\u25c0: hold to steer left", "\u25b6: hold to steer right", "GAS: hold to drive"}},
      {"truck on tilt by touch", false, "Tilt", true, {"Tilt: turn the phone like a wheel to steer", "Siren: tap"}},
      {"robot by touch", true, "Wheel", true,
       {"Joystick: drag to walk", "Drag on the scene: look round", "Water: tap", "Stop water: tap", "Punch: tap",
        "Jump: tap", "Transform: tap", "II: pause"}},
      {"truck on the desktop", false, "Wheel", false,
       {"Controls (keys / pad)", "Drive, walk: arrows or W A S D / left stick", "Back: Esc / Back     This help: H / LB",
        "Pause: P / Start", "Transform: T / Y", "Siren: R / RB"}},
      {"robot on the desktop", true, "Wheel", false, {"Water: E / B", "Jump: Space / A      Punch: F / X"}},
  };
  // What only a keyboard, a mouse or a pad has.
  const std::vector<const char*> keyNames = {"W A S D", "Space", "Esc", "mouse", " / ", ": T", ": P", ": E"};
  // Searched for as parts of a line, and only in the touch rows: the desktop help has a fixed line
  // naming Punch whichever form is up.
  const std::vector<const char*> truckOnly = {"Wheel", "GAS", "Siren", "Steering"};
  const std::vector<const char*> robotOnly = {"Joystick", "Water", "Punch"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    w.loadJson("S", kTouchHud);
    w.at("/Truck").setActive(!c.robot);
    w.at("/Robot").setActive(c.robot);
    // Leaves exactly one of the three active, whatever the scene text starts with.
    for (const char* steering : {"Wheel", "Arrows", "Tilt"})
      w.at(std::string("/Truck/") + steering).setActive(std::string(c.steering) == steering);
    w.step();
    std::vector<std::string> lines = helpLines(layoutWidgets(w.engine().liveComponents(), kW, kH), c.touch);
    for (const std::string& want : c.shown)
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << "no line " << want;
    for (const std::string& line : lines) {
      // The search minds upper and lower case, and the lists rely on it: "Steering picture: picks
      // wheel or arrows" passes the check for "Wheel", and "Transform: tap" passes the one for ":
      // T".
      auto lacks = [&](const char* word) { return line.find(word) == std::string::npos; };
      if (c.touch) {
        for (const char* key : keyNames) EXPECT_TRUE(lacks(key)) << "by touch the help reads " << line;
        // Each form's help names only what is on screen.
        for (const char* other : c.robot ? truckOnly : robotOnly)
          EXPECT_TRUE(lacks(other)) << (c.robot ? "the robot's" : "the truck's") << " help reads " << line;
      }
      if (std::string(c.steering) != "Wheel") {
        EXPECT_TRUE(lacks("Wheel")) << "the wheel is off screen: " << line;
      }
    }
    // Exactly one line by touch, so a doubled entry fails too. On the desktop the button reads
    // "Transform: T / Y" instead, hence none.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Transform: tap")), c.touch ? 1 : 0);
  }
}

TEST(UiHelp, WhereThePhoneReportsItsTiltTheSteeringPictureOffersIt) {
  TestWorld w;
  w.loadJson("S", kTouchHud);
  w.step();
  // The flag is static and outlives this test's world. Left true, it could change the steering
  // picture's line in the touch rows above, which expect "picks wheel or arrows".
  const bool before = VehicleControls::tiltAvailable;
  VehicleControls::tiltAvailable = true;
  std::vector<std::string> lines = helpLines(layoutWidgets(w.engine().liveComponents(), kW, kH), true);
  // Can go back before the check, because the lines are already built as plain strings.
  VehicleControls::tiltAvailable = before;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Steering picture: picks wheel, arrows or tilt"), lines.end());
}

}  // namespace
}  // namespace snow::test
