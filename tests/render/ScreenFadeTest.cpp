// A screen fade part way to black, drawn as the scene and the widgets under
// the fade darkening their own colours, against the black layer of that
// alpha blended over them: the same frame within a level of rounding, with
// the privacy card above the fade as bright as without one. The main menu
// has the lit and emissive solids, the see-through ones, the clear colour
// and the widgets under and over the fade; a small scene the particles.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Ui.h"
#include "render/DrawList.h"
#include "render/ParticleField.h"
#include "WindowFixture.h"

namespace snow::test {
namespace {

constexpr int kFadeW = 640, kFadeH = 360;

// Flames and snow over a lit cube, for the particles' own shader.
const char* kParticles = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -9],
     "components": [{"type": "Camera", "clearColor": [0.6, 0.7, 0.85, 1]}]},
    {"name": "Box", "position": [2, 1, 0], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
    {"name": "Fire", "position": [-2, 0, 0], "components": [{"type": "ParticleEmitter", "effect": "fire", "size": 1.6}]},
    {"name": "Snowfall", "components": [{"type": "ParticleEmitter", "effect": "snow"}]}
  ]})";

class ScreenFadeTest : public AdsWindowFixture {
 protected:
  void SetUp() override { openWithAdsOrSkip(kFadeW, kFadeH); }
  // The live scene as the presenter lists it, particles simulated for a
  // second.
  DrawList sceneNow() {
    const std::vector<Component*>& live = w.engine().liveComponents();
    DrawList scene = collectDrawList(live, w.engine().mainCamera());
    ParticleField particles;
    ParticleField::Water water;
    for (int i = 0; i < 60; ++i) {
      scene.particles.clear();
      particles.update(live, 1.0f / 60.0f, water, scene);
    }
    return scene;
  }
  std::vector<uint8_t> frame(const DrawList& scene, float fade, bool fold) {
    ui->setFade(fade);
    ui->foldFade = fold;
    DrawList list = scene;
    list.fade = ui->sceneFade();
    renderer->drawScene(list);
    ui->draw(w.engine().liveComponents(), false);
    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    EXPECT_TRUE(renderer->readPixels(rgba, rw, rh));
    renderer->present();
    ui->setFade(0.0f);
    ui->foldFade = true;
    return rgba;
  }
  // Pixels where the folded and layered frames differ by more than a
  // level, leaving out those where the unfaded frame is at full brightness
  // in a channel: there a flame's added light had been cut off at white,
  // and folded it fades from what it was (a little brighter). Smoke drawn
  // over such a pixel brings it under white again: a few hundred of those
  // are left among the flames.
  static size_t differingUnsaturated(const std::vector<uint8_t>& clear, const std::vector<uint8_t>& a,
                                     const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < clear.size(); i += 4) {
      if (clear[i] >= 254 || clear[i + 1] >= 254 || clear[i + 2] >= 254) continue;
      for (size_t c = 0; c < 3; ++c)
        if (std::abs(a[i + c] - b[i + c]) > 1) {
          ++n;
          break;
        }
    }
    return n;
  }
  // Folded and layered alike at two fades, and darker than no fade; returns
  // the frame without one.
  std::vector<uint8_t> expectFadedAsUnderABlackLayer(const DrawList& scene) {
    frame(scene, 0.0f, true);  // the font atlas and the layout settle on a first frame
    const std::vector<uint8_t> clear = frame(scene, 0.0f, true);
    for (float fade : {0.3f, 0.75f}) {
      SCOPED_TRACE(fade);
      const std::vector<uint8_t> layered = frame(scene, fade, false);
      const std::vector<uint8_t> folded = frame(scene, fade, true);
      EXPECT_LE(differingUnsaturated(clear, layered, folded), kFadeW * kFadeH / 200u) << "over a half percent";
      EXPECT_GT(differingPixels(clear, folded, 8), static_cast<size_t>(kFadeW * kFadeH / 4)) << "no fade to see";
    }
    return clear;
  }
};

TEST_F(ScreenFadeTest, APartFadeLooksAsABlackLayerOverTheMenuWithThePrivacyCardAboveIt) {
  if (!ui) return;
  w.loadShipped("MainMenu");
  w.step(30);
  const DrawList scene = sceneNow();
  const std::vector<uint8_t> clear = expectFadedAsUnderABlackLayer(scene);
  // The card above the fade's layer shows as bright as with no fade: its
  // body's middle is the same pixel.
  const size_t middle = (static_cast<size_t>(kFadeH / 2) * kFadeW + kFadeW / 2) * 4;
  const std::vector<uint8_t> folded = frame(scene, 0.75f, true);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(folded[middle + c], clear[middle + c], 1) << "channel " << c;
  // Full black is the opaque layer still (the scene is not drawn under it).
  ui->setFade(1.0f);
  EXPECT_EQ(ui->sceneFade(), 0.0f);
  ui->setFade(0.0f);
}

TEST_F(ScreenFadeTest, APartFadeLooksAsABlackLayerOverFlamesAndSnow) {
  if (!ui) return;
  w.loadJson("Particles", kParticles);
  w.step(2);
  const DrawList scene = sceneNow();
  ASSERT_GT(scene.particles.size(), 100u) << "flames and snow";
  expectFadedAsUnderABlackLayer(scene);
}

}  // namespace
}  // namespace snow::test
