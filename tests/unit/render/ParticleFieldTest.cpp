// The windowed run's particle field, without a window: what live emitters
// spawn, when one-shot effects burst, that flames die out with their fire,
// that snow keeps round the camera and that a frozen game holds still.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ParticleEmitter.h"
#include "render/DrawList.h"
#include "render/ParticleField.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Fire", "position": [0, 0, 10], "components": [{"type": "ParticleEmitter", "effect": "fire"}]},
    {"name": "Boom", "active": false, "components": [{"type": "ParticleEmitter", "effect": "explosion", "size": 4}]},
    {"name": "Snow", "active": false, "components": [{"type": "ParticleEmitter", "effect": "snow"}]}
  ]})";

class ParticleFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { w.loadJson("S", kScene); }
  // One drawn frame of `dt` seconds; the particles it would draw.
  std::vector<ParticleItem> frame(float dt = static_cast<float>(kStep), const ParticleField::Water& water = {}) {
    DrawList list = collectDrawList(w.engine().liveComponents(), w.engine().mainCamera());
    field.update(w.engine().liveComponents(), dt, water, list);
    return list.particles;
  }
  TestWorld w;
  ParticleField field;
};

TEST_F(ParticleFieldTest, ALiveFireKeepsFlamesGoingAndTheyDieOutWhenItGoesOut) {
  for (int i = 0; i < 60; ++i) frame();
  size_t burning = field.simulatedCount();
  EXPECT_GT(burning, 15u);
  for (const ParticleItem& p : frame()) {
    EXPECT_NEAR(p.position.z, 10.0f, 1.5f);
    EXPECT_GE(p.position.y, 0.0f);
    EXPECT_EQ(p.additive, 1.0f) << "flames glow";
  }
  w.at("/Fire").setActive(false);
  w.step();
  for (int i = 0; i < 70; ++i) frame();
  EXPECT_EQ(field.simulatedCount(), 0u);
}

TEST_F(ParticleFieldTest, AnExplosionBurstsOnceEachTimeItsObjectComesOn) {
  w.at("/Fire").setActive(false);
  w.step();
  for (int i = 0; i < 70; ++i) frame();
  ASSERT_EQ(field.simulatedCount(), 0u);
  w.at("/Boom").setActive(true);
  w.step();
  frame();
  size_t first = field.simulatedCount();
  EXPECT_GT(first, 100u);
  frame();
  EXPECT_LE(field.simulatedCount(), first) << "no second burst while it stays on";
  for (int i = 0; i < 60 * 4; ++i) frame();
  EXPECT_EQ(field.simulatedCount(), 0u);
  w.at("/Boom").setActive(false);
  w.step();
  frame();
  w.at("/Boom").setActive(true);
  w.step();
  frame();
  EXPECT_GT(field.simulatedCount(), 100u) << "on again: a new blast";
}

TEST_F(ParticleFieldTest, SnowFallsRoundTheCameraWhereverItGoes) {
  frame();
  EXPECT_EQ(field.snowCount(), 0u) << "no snow emitter, no snow";
  w.at("/Snow").setActive(true);
  w.step();
  frame();
  EXPECT_EQ(field.snowCount(), ParticleField::kSnowFlakes);
  w.at("/Cam").setPosition({100, 5, -300});
  w.step();
  std::vector<ParticleItem> drawn;
  for (int i = 0; i < 30; ++i) drawn = frame();
  int flakes = 0;
  for (const ParticleItem& p : drawn) {
    if (p.size > 0.2f) continue;  // flames
    ++flakes;
    EXPECT_NEAR(p.position.x, 100.0f, 22.1f);
    EXPECT_NEAR(p.position.z, -300.0f, 22.1f);
  }
  EXPECT_EQ(flakes, static_cast<int>(ParticleField::kSnowFlakes));
}

TEST_F(ParticleFieldTest, AFrozenGameHoldsEveryParticleWhereItIsAndWaterSplashes) {
  for (int i = 0; i < 30; ++i) frame();
  std::vector<ParticleItem> before = frame();
  std::vector<ParticleItem> after = frame(0.0f);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].position, after[i].position);

  size_t n = field.simulatedCount();
  ParticleField::Water water;
  water.droplets = {{1, 2, 3}};
  water.splashes = {{0, 0, 5}, {0, 0, 6}};
  std::vector<ParticleItem> wet = frame(0.0f, water);
  EXPECT_EQ(field.simulatedCount(), n + 8) << "four drops of spray a splash";
  EXPECT_EQ(wet.back().position, Vec3(1, 2, 3)) << "the droplet in the air, drawn where physics has it";
}

// The physics flies 30 droplets a second along the jet's arc; the drawn jet
// must read as one stream from the nozzle to the last droplet: every point
// of the arc lies under a drawn drop (within its radius), while two spurts
// with the jet off between them stay apart. Far from the fixture's fire, so
// every drop out there is water.
TEST_F(ParticleFieldTest, TheJetIsDrawnAsOneStreamAlongItsArc) {
  const Vec3 nozzle{100.0f, 1.45f, 0.0f};
  const float tilt = glm::radians(10.0f), speed = 18.6f, g = 9.81f;
  auto arc = [&](float t) {
    return nozzle + Vec3(0.0f, speed * std::sin(tilt) * t - 0.5f * g * t * t, speed * std::cos(tilt) * t);
  };
  ParticleField::Water water;
  // Oldest first, as the physics keeps them: a spurt of 0.4 s long gone far
  // out, then the live jet of the last second.
  for (int i = 0; i < 12; ++i) water.droplets.push_back(arc(1.3f - i / 30.0f) + Vec3(0.0f, 0.0f, 40.0f));
  for (int i = 0; i < 30; ++i) water.droplets.push_back(arc(1.0f - i / 30.0f));
  std::vector<ParticleItem> drawn = frame(static_cast<float>(kStep), water);
  std::vector<ParticleItem> jet;
  for (const ParticleItem& p : drawn)
    if (p.position.x > 50.0f) jet.push_back(p);
  ASSERT_GE(jet.size(), water.droplets.size());
  auto covered = [&](Vec3 at) {
    for (const ParticleItem& p : jet)
      if (glm::length(p.position - at) <= p.size * 0.5f) return true;
    return false;
  };
  for (float t = 1.0f / 30.0f; t <= 1.0f; t += 0.005f) ASSERT_TRUE(covered(arc(t))) << "a gap in the jet " << t << " s out";
  EXPECT_FALSE(covered((arc(1.0f) + arc(1.3f - 11 / 30.0f) + Vec3(0.0f, 0.0f, 40.0f)) * 0.5f))
      << "the two spurts are joined";
}

}  // namespace
}  // namespace snow::test
