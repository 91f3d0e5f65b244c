// The UI's cheap paths against the ways they replace, in the same frames:
// - fills drawn without the atlas (the opaque ones without blending)
//   against ImGui's sample renderer's way, through the atlas's white texel,
//   blended. Every kind of fill is on screen: opaque and see-through panels
//   and buttons, rounded pedals, the wheel, the joystick, a radial fill,
//   outlined text over all of them and the screen fade; then the main menu
//   under the privacy dialog. The scene of the frame after the UI must
//   come out whole: the UI leaves no scissor, blending or program behind.
// - outlined texts from the atlas's outline channel against five dark
//   copies under the text: the same dark rim round every glyph.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "render/DrawList.h"
#include "ui/UiRendererGl.h"
#include "WindowFixture.h"

namespace snow::test {
namespace {

const char* kEveryFill = R"({
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -8],
     "components": [{"type": "Camera", "clearColor": [0.3, 0.5, 0.7, 1]}]},
    {"name": "Box", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
    {"name": "Back", "components": [{"type": "Panel", "rect": [0.05, 0.05, 0.5, 0.5], "color": [0.9, 0.2, 0.1, 1]}]},
    {"name": "Veil", "components": [{"type": "Panel", "rect": [0.3, 0.3, 0.5, 0.5], "color": [0.1, 0.1, 0.4, 0.55],
                                     "layer": 1}]},
    {"name": "Btn", "components": [{"type": "Button", "label": "Go", "rect": [0.6, 0.05, 0.3, 0.15],
                                    "color": [0.2, 0.7, 0.3, 1], "layer": 2}]},
    {"name": "Ghost", "components": [{"type": "Button", "label": "Half", "rect": [0.6, 0.25, 0.3, 0.15],
                                      "color": [0.9, 0.9, 0.2, 0.5], "layer": 2}]},
    {"name": "Gas", "components": [{"type": "HoldButton", "axis": "Throttle", "value": 1, "label": "GAS",
                                    "rect": [0.85, 0.55, 0.12, 0.4], "layer": 3}]},
    {"name": "Wheel", "components": [{"type": "SteeringWheel", "rect": [0.02, 0.5, 0.27, 0.48], "layer": 3}]},
    {"name": "Stick", "components": [{"type": "Joystick", "rect": [0.32, 0.6, 0.2, 0.36], "layer": 3}]},
    {"name": "Ring", "components": [{"type": "Image", "radial": true, "fillAmount": 0.6,
                                     "rect": [0.6, 0.6, 0.15, 0.25], "color": [0.98, 0.55, 0.1, 1], "layer": 3}]},
    {"name": "Title", "components": [{"type": "Text", "text": "Fire left", "rect": [0.1, 0.1, 0.8, 0.2],
                                      "fontSize": 48, "color": [1, 1, 1, 1], "layer": 4, "align": 1}]}
  ]})";

class UiDrawPathsTest : public AdsWindowFixture {
 protected:
  void SetUp() override { openWithAdsOrSkip(640, 360); }
  std::vector<uint8_t> frame(bool fillPaths, bool atlasOutlines = true) {
    const std::vector<Component*>& live = w.engine().liveComponents();
    renderer->drawScene(collectDrawList(live, w.engine().mainCamera()));
    ui->listRenderer().fillPaths = fillPaths;
    ui->outlineFromAtlas = atlasOutlines;
    ui->draw(live, false);
    // What the next frame's scene finds.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    EXPECT_TRUE(renderer->readPixels(rgba, rw, rh));
    renderer->present();
    return rgba;
  }
  void expectSameThroughEitherPath() {
    const std::vector<uint8_t> sample = frame(false);
    const std::vector<uint8_t> paths = frame(true);
    EXPECT_EQ(differingPixels(sample, paths, 1), 0u);
    // And once more the old way after the new: nothing the fill paths left
    // behind changes the next frame.
    EXPECT_EQ(differingPixels(sample, frame(false), 1), 0u);
  }
};

TEST_F(UiDrawPathsTest, EveryKindOfFillLooksTheSameAsThroughTheAtlas) {
  if (!ui) return;
  w.loadJson("Fills", kEveryFill);
  w.step(2);
  expectSameThroughEitherPath();
  // Under the screen fade, half way.
  ui->setFade(0.5f);
  expectSameThroughEitherPath();
  ui->setFade(0.0f);
}

TEST_F(UiDrawPathsTest, TheMainMenuUnderThePrivacyDialogLooksTheSame) {
  if (!ui) return;
  w.loadShipped("MainMenu");
  w.step(2);
  expectSameThroughEitherPath();
}

// White and yellow texts on snow, from the smallest size the atlas's
// outline serves up to a title's.
const char* kOutlinedTexts = R"({
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "clearColor": [0.93, 0.95, 0.98, 1]}]},
    {"name": "Small", "components": [{"type": "Text", "text": "Fire left: 3", "rect": [0.05, 0.05, 0.9, 0.1],
                                      "fontSize": 32, "color": [1, 1, 1, 1], "align": 1}]},
    {"name": "Hint", "components": [{"type": "Text", "text": "Spray the flames with water", "rect": [0.05, 0.2, 0.9, 0.15],
                                     "fontSize": 48, "color": [1, 1, 1, 1], "align": 1}]},
    {"name": "Title", "components": [{"type": "Text", "text": "Snowfire", "rect": [0.05, 0.4, 0.9, 0.5],
                                      "fontSize": 150, "color": [1.0, 0.72, 0.12, 1], "align": 1}]}
  ]})";

// The outline's dark ink, pixel by pixel.
std::vector<bool> inkMask(const std::vector<uint8_t>& rgba) {
  std::vector<bool> ink(rgba.size() / 4);
  for (size_t i = 0; i < ink.size(); ++i) ink[i] = rgba[i * 4] + rgba[i * 4 + 1] + rgba[i * 4 + 2] < 3 * 60;
  return ink;
}

// Ink pixels of `a` with no ink of `b` within `reach` pixels: a rim that is
// missing, cut off or in another place (a shift under a pixel, as the old
// copies' snapping to whole pixels gives, is not counted).
size_t strayInk(const std::vector<bool>& a, const std::vector<bool>& b, int w, int h, int reach) {
  size_t stray = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!a[static_cast<size_t>(y * w + x)]) continue;
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy)
        for (int dx = -reach; dx <= reach && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && nx < w && ny >= 0 && ny < h && b[static_cast<size_t>(ny * w + nx)];
        }
      stray += !near;
    }
  return stray;
}
TEST_F(UiDrawPathsTest, OutlinesFromTheAtlasRimTheGlyphsAsTheCopiesDid) {
  if (!ui) return;
  w.loadJson("Texts", kOutlinedTexts);
  w.step(2);
  const std::vector<uint8_t> copies = frame(true, false);
  const std::vector<uint8_t> atlas = frame(true, true);
  const std::vector<bool> inkCopies = inkMask(copies), inkAtlas = inkMask(atlas);
  const auto count = [](const std::vector<bool>& m) { return static_cast<size_t>(std::count(m.begin(), m.end(), true)); };
  const size_t rim = count(inkCopies);
  ASSERT_GT(rim, 2000u);
  // As much dark rim round the glyphs...
  EXPECT_NEAR(double(count(inkAtlas)), double(rim), 0.1 * double(rim));
  // ...in the same places, either way round.
  EXPECT_LT(strayInk(inkAtlas, inkCopies, 640, 360, 1), rim / 50);
  EXPECT_LT(strayInk(inkCopies, inkAtlas, 640, 360, 1), rim / 50);
}

}  // namespace
}  // namespace snow::test
