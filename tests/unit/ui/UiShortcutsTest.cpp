// Keys and pad buttons that press scene buttons, and the pad's focus.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Input.h"
#include "platform/Ui.h"
#include "support/TestWorld.h"
#include "ui/UiShortcuts.h"

namespace snow::test {
namespace {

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

std::vector<std::string> names(const std::vector<Button*>& buttons) {
  std::vector<std::string> out;
  for (Button* b : buttons) out.push_back(b->object().name());
  return out;
}

class UiShortcuts : public ::testing::Test {
 protected:
  void SetUp() override { w.loadJson("S", kHud); }
  std::vector<WidgetBox> boxes() { return layoutWidgets(w.engine().liveComponents(), kW, kH); }
  TestWorld w;
  Input in;
};

TEST_F(UiShortcuts, KeysAndPadButtonsPressWhatIsOnScreenOncePerPress) {
  struct Case {
    const char* name;
    std::function<void(Input&)> act;
    std::vector<std::string> pressed;
  };
  const Case cases[] = {
      {"T down", [](Input& i) { i.setKey(Key::T, true); }, {"Transform"}},
      {"pad Y down", [](Input& i) { i.setPadButton(PadButton::Y, true); }, {"Transform"}},
      {"E down: water on", [](Input& i) { i.setKey(Key::E, true); }, {"WaterOn"}},
      {"pad B down then up in one frame: on, then off",
       [](Input& i) {
         i.setPadButton(PadButton::B, true);
         i.setPadButton(PadButton::B, false);
       },
       {"WaterOn", "WaterOff"}},
      {"pad A: jump", [](Input& i) { i.setPadButton(PadButton::A, true); }, {"Jump"}},
      {"a key nobody names", [](Input& i) { i.setKey(Key::Q, true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    c.act(input);
    EXPECT_EQ(names(shortcutPresses(boxes(), input)), c.pressed);
    input.endFrame();
    EXPECT_TRUE(shortcutPresses(boxes(), input).empty()) << "held is not pressed again";
  }
}

TEST_F(UiShortcuts, ACoveredButtonDoesNotAnswerItsShortcut) {
  w.at("/Pause").setActive(true);
  w.step();
  in.setKey(Key::T, true);
  in.setPadButton(PadButton::Start, true);
  EXPECT_EQ(names(shortcutPresses(boxes(), in)), (std::vector<std::string>{"Resume"}))
      << "the pause panel shields the transform button; Start resumes";
  w.get<Button>("/Pause/Resume").setInteractable(false);
  EXPECT_TRUE(shortcutPresses(boxes(), in).empty());
}

TEST_F(UiShortcuts, TheDpadMovesTheFocusAndAPressesIt) {
  w.at("/Pause").setActive(true);
  w.step();
  UiFocus focus;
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
  frame(PadButton::DpadDown);
  EXPECT_EQ(focused(), "Levels") << "stays on the last one";
  frame(PadButton::DpadUp);
  EXPECT_EQ(focused(), "Restart");
  EXPECT_EQ(frame(PadButton::A), "Restart");
  EXPECT_TRUE(focus.tookPadA());
  // The panel closes: the focus goes with it and A is the jump button's again.
  w.at("/Pause").setActive(false);
  w.step();
  Input a;
  a.setPadButton(PadButton::A, true);
  EXPECT_EQ(focus.update(boxes(), a), nullptr);
  EXPECT_EQ(focus.focused(), nullptr);
  EXPECT_FALSE(focus.tookPadA());
  EXPECT_EQ(names(shortcutPresses(boxes(), a, focus.tookPadA())), (std::vector<std::string>{"Jump"}));
}

TEST_F(UiShortcuts, HelpListsTheFixedControlsAndTheShortcutsOnScreen) {
  std::vector<std::string> lines = helpLines(boxes());
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("Transform: T / Y"));
  EXPECT_TRUE(has("Pause: P / Start")) << "a sign is named by what it does";
  EXPECT_TRUE(has("Water: E / B"));
  EXPECT_FALSE(has("Stop: E / B")) << "the release half of a hold is not a control of its own";
  EXPECT_TRUE(has("Jump: Space / A      Punch: F / X"));
}

}  // namespace
}  // namespace snow::test
