// Flames, water and snow on screen: a fire with its emitter on the left, a
// water jet spraying across the view on the right, snow falling round the
// camera, drawn through the windowed run's particle field and read back.
#include <gtest/gtest.h>

#include "physics/PhysicsBullet.h"
#include "physics/WaterDroplets.h"
#include "render/DrawList.h"
#include "render/ParticleField.h"
#include "render/WindowFixture.h"

namespace snow::test {
namespace {

constexpr int kW = 320, kH = 180;

const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -9],
     "components": [{"type": "Camera", "clearColor": [0.08, 0.08, 0.12, 1]}]},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [80, 1, 80]}]},
    {"name": "Fire", "position": [-3, 0, 2], "components": [{"type": "ParticleEmitter", "effect": "fire", "size": 1.6}]},
    {"name": "Jet", "position": [1, 2.5, 0], "rotation": [0, 90, 0],
     "components": [{"type": "WaterJet", "rate": 240, "range": 8, "spread": 3}]},
    {"name": "Snowfall", "components": [{"type": "ParticleEmitter", "effect": "snow"}]}
  ]})";

struct Counts {
  int fire = 0, water = 0, snow = 0;
};

class ParticlesWindow : public WindowFixture {
 protected:
  void SetUp() override {
    openWindowOrSkip(kW, kH);
    if (!ui) return;
    w.loadJson("S", kScene);
    physics.attach();
  }
  void TearDown() override { closeWindow(); }

  // Frames as the windowed run draws them, the water handed over each frame.
  std::vector<uint8_t> run(int frames) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < frames; ++i) {
      w.step();
      DrawList list = collectDrawList(w.engine().liveComponents(), w.engine().mainCamera());
      ParticleField::Water water;
      for (const Droplet& d : physics.droplets().live()) water.droplets.push_back(d.position);
      physics.droplets().takeSplashes(water.splashes);
      field.update(w.engine().liveComponents(), static_cast<float>(kStep), water, list);
      lastParticles = list.particles.size();
      renderer->drawScene(list);
      if (i + 1 == frames) {
        int rw = 0, rh = 0;
        EXPECT_TRUE(renderer->readPixels(rgba, rw, rh));
      }
      renderer->present();
    }
    return rgba;
  }

  // Pixels by colour: flame (orange to yellow), water (light blue), snow
  // (near white), in the left and right halves and the whole frame.
  static Counts count(const std::vector<uint8_t>& rgba, int x0, int x1) {
    Counts c;
    for (int y = 0; y < kH; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * kW + x) * 4];
        float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
        if (r > 0.55f && g > 0.15f && b < 0.45f && r >= g) ++c.fire;
        if (b > 0.45f && b > r + 0.12f && g > r) ++c.water;
        if (r > 0.7f && g > 0.7f && b > 0.7f) ++c.snow;
      }
    return c;
  }

  PhysicsBullet physics{w.engine()};
  ParticleField field;
  size_t lastParticles = 0;
};

TEST_F(ParticlesWindow, FlamesOnTheLeftWaterOnTheRightAndSnowAllOver) {
  std::vector<uint8_t> frame = run(90);
  ASSERT_FALSE(frame.empty());
  EXPECT_GT(lastParticles, 1000u) << "snow, flames and water in the one batch";
  Counts left = count(frame, 0, kW / 2);
  Counts right = count(frame, kW / 2, kW);
  EXPECT_GT(left.fire, 120) << "the fire burns on the left";
  EXPECT_LT(right.fire, left.fire / 4);
  EXPECT_GT(right.water, 60) << "the jet's water flies on the right";
  EXPECT_LT(left.water, right.water / 3);
  EXPECT_GT(left.snow + right.snow, 30) << "flakes all over the view";
  EXPECT_GT(left.snow, 8);
  EXPECT_GT(right.snow, 8);
}

TEST_F(ParticlesWindow, AFireThatGoesOutLeavesNoFlamesBehind) {
  run(30);
  w.at("/Fire").setActive(false);
  w.at("/Jet").setActive(false);
  std::vector<uint8_t> frame = run(90);
  ASSERT_FALSE(frame.empty());
  Counts all = count(frame, 0, kW);
  EXPECT_LT(all.fire, 5);
  EXPECT_LT(all.water, 5);
  EXPECT_GT(all.snow, 20) << "the snow goes on";
}

}  // namespace
}  // namespace snow::test
