// Real-window tests: an SDL2 window with an OpenGL context (Xvfb + Mesa in
// CI), the scene drawn and read back. They skip when no window can be had.
#include <gtest/gtest.h>

#include <memory>

#include "app/WindowedRun.h"
#include "engine/SettingsFile.h"
#include "platform/Audio.h"
#include "platform/Ui.h"
#include "render/RendererGl.h"
#include "render/WindowFixture.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "ui/UiImGui.h"

namespace snow::test {
namespace {

constexpr int kW = 320, kH = 180;

// A glowing blue cube in front of the camera, a second cube to its right,
// a panel in the top-left corner and a button wired to a sound.
const char* kScene = R"({
  "materials": {"cube": {"color": [0.2, 0.6, 0.9, 1], "emission": 1},
                "right": {"color": [0.9, 0.9, 0.1, 1], "emission": 1}},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -5],
     "components": [{"type": "Camera", "clearColor": [0.1, 0.1, 0.1, 1]}]},
    {"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["cube"]}]},
    {"name": "Right", "position": [3, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["right"]}]},
    {"name": "Panel", "components": [{"type": "Panel", "rect": [0, 0, 0.2, 0.2], "color": [0, 1, 0, 1]}]},
    {"name": "Click", "components": [{"type": "AudioSource", "clip": "click"}]},
    {"name": "Play", "components": [{"type": "Button", "rect": [0.3, 0.6, 0.4, 0.3], "label": "PLAY",
      "onClick": [{"target": "/Click", "type": "AudioSource", "op": "play"}]}]},
    {"name": "Cover", "active": false, "components": [{"type": "Panel", "layer": 3, "rect": [0, 0.5, 1, 0.5], "color": [0, 0, 0, 0.8]}]}
  ]})";

class WindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    openWindowOrSkip(kW, kH);
    if (!ui) return;
    w.loadJson("S", kScene);
    w.step();
  }
  void TearDown() override { closeWindow(); }

  // One presented frame, as the windowed run draws it; returns the pixels.
  std::vector<uint8_t> drawFrame(const Pointer& pointer = {}) {
    FramePresenter::Capture shot;
    EXPECT_TRUE(presenter->present(w.engine(), pointer, {}, true, &shot));
    EXPECT_EQ(shot.width, kW);
    EXPECT_EQ(shot.height, kH);
    return shot.rgba;
  }

  static Vec3 pixel(const std::vector<uint8_t>& rgba, int x, int y) {
    size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }

};

void expectColor(Vec3 got, Vec3 want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.03f) << where;
  EXPECT_NEAR(got.g, want.g, 0.03f) << where;
  EXPECT_NEAR(got.b, want.b, 0.03f) << where;
}

TEST_F(WindowTest, TheCubeIsAtTheCentreThePanelInItsCornerAndRightIsRight) {
  std::vector<uint8_t> frame = drawFrame();
  expectColor(pixel(frame, kW / 2, kH / 2 - 10), Vec3(0.2f, 0.6f, 0.9f), "centre");
  expectColor(pixel(frame, 5, 5), Vec3(0, 1, 0), "panel");
  expectColor(pixel(frame, kW - 3, 3), Vec3(0.1f, 0.1f, 0.1f), "background");
  // The second cube stands at +x: on the right of the picture.
  bool rightSeen = false, leftSeen = false;
  for (int x = 0; x < kW; ++x) {
    Vec3 p = pixel(frame, x, kH / 2 - 10);
    bool yellow = p.r > 0.8f && p.g > 0.8f && p.b < 0.2f;
    (x > kW / 2 ? rightSeen : leftSeen) |= yellow;
  }
  EXPECT_TRUE(rightSeen);
  EXPECT_FALSE(leftSeen);
}

TEST_F(WindowTest, AFullFadeBlacksOutTheSceneAndTheUi) {
  w.engine().fade().tweenTo(1.0f, 0.0);
  std::vector<uint8_t> frame = drawFrame();
  for (auto [x, y] : {std::pair{kW / 2, kH / 2}, {5, 5}, {kW / 2, kH * 3 / 4}, {kW - 1, 0}})
    expectColor(pixel(frame, x, y), Vec3(0), "faded");
  // Half way, the cube is half as bright.
  w.engine().fade().tweenTo(0.5f, 0.0);
  frame = drawFrame();
  expectColor(pixel(frame, kW / 2, kH / 2 - 10), Vec3(0.1f, 0.3f, 0.45f), "half faded");
}

// The windowed run asks the settings store each frame: a save that failed
// is a red line across the top, over the panels, until a save succeeds.
TEST_F(WindowTest, ASaveThatFailedIsALineAtTheTopUntilASaveSucceeds) {
  TempDir data;
  SettingsFile settings(data.path(), w.log());
  ui->notice = [&settings] { return settings.saveFailed() ? std::string(kSaveFailedNotice) : std::string(); };
  auto red = [](Vec3 p) { return p.r > 0.4f && p.g < 0.15f && p.b < 0.15f; };
  ASSERT_TRUE(settings.flush());
  std::vector<uint8_t> frame = drawFrame();
  EXPECT_FALSE(red(pixel(frame, kW - 3, 2))) << "no line while saves succeed";
  settings.injectFailure(SettingsFile::FlushStep::Write);
  EXPECT_FALSE(settings.flush());
  frame = drawFrame();
  EXPECT_TRUE(red(pixel(frame, kW - 3, 2))) << "the line over the background";
  EXPECT_TRUE(red(pixel(frame, 2, 2))) << "the line over the panel";
  EXPECT_FALSE(red(pixel(frame, kW - 3, kH / 3))) << "only at the top";
  settings.injectFailure(SettingsFile::FlushStep::None);
  EXPECT_TRUE(settings.flush());
  frame = drawFrame();
  EXPECT_FALSE(red(pixel(frame, kW - 3, 2))) << "gone after a save that succeeded";
  ui->notice = nullptr;
}

struct ClickCase {
  const char* name;
  bool coverOn;       // a higher panel over the button
  bool interactable;
  double timeScale;
  int expectedPlays;
};

class ButtonClick : public WindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClick, APressAndReleaseThroughImGuiRunsTheBinding) {
  const ClickCase& c = GetParam();
  w.at("/Cover").setActive(c.coverOn);
  w.get<Button>("/Play").setInteractable(c.interactable);
  w.engine().clock().setTimeScale(c.timeScale);
  w.step();

  Pointer p;
  p.inside = true;
  p.x = kW * 0.5f;
  p.y = kH * 0.75f;
  drawFrame(p);  // hover
  p.down[0] = p.pressed[0] = true;
  drawFrame(p);  // press
  p.down[0] = p.pressed[0] = false;
  drawFrame(p);  // release: the click
  EXPECT_EQ(w.get<AudioSource>("/Click").playCount(), c.expectedPlays);
  EXPECT_TRUE(ui->catchesPointer(p.x, p.y)) << "the button or its cover holds the pointer";
}

const ClickCase kClicks[] = {
    {"Plain", false, true, 1.0, 1},
    {"FrozenGame", false, true, 0.0, 1},
    {"CoveredByAPanel", true, true, 1.0, 0},
    {"NotInteractable", false, false, 1.0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClick, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, APressThatSlidesOffTheButtonIsNoClick) {
  Pointer p;
  p.inside = true;
  p.x = kW * 0.5f;
  p.y = kH * 0.75f;
  drawFrame(p);
  p.down[0] = p.pressed[0] = true;
  drawFrame(p);
  p.x = 5;
  p.y = 5;
  drawFrame(p);
  p.down[0] = p.pressed[0] = false;
  drawFrame(p);
  EXPECT_EQ(w.get<AudioSource>("/Click").playCount(), 0);
}

}  // namespace
}  // namespace snow::test
