// Point lights through the lit shader's programs (one per count of lights)
// and the instanced runs split by the lights that reach each item: five
// cubes of one run in a row, each light in front of its own cube and out of
// every other's reach, up to four on one cube. A lit cube takes its lights'
// colours; the others are what they are with no point light at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/RendererGl.h"
#include "render/RendererOrSkip.h"

namespace snow::test {
namespace {

constexpr int kCubes = 5;
constexpr float kSpacing = 4.0f;

class PointLightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSettings settings;
    settings.hidden = true;
    openRendererOrSkip(settings, renderer);
  }

  static float cubeX(int i) { return (static_cast<float>(i) - (kCubes - 1) * 0.5f) * kSpacing; }

  struct Lamp {
    int cube;
    Vec3 colour;
  };
  // The row seen from 10 units before it, each lamp 0.75 units before its
  // cube's face (lamps of one cube a little apart).
  static DrawList row(const std::vector<Lamp>& lamps) {
    DrawList list;
    list.view.hasCamera = true;
    list.view.position = Vec3(0.0f, 0.0f, -10.0f);
    list.view.clearColor = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    list.fog.start = 500.0f;
    list.fog.end = 1000.0f;
    for (int i = 0; i < kCubes; ++i) {
      DrawItem cube;
      cube.model = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(cubeX(i), 0.0f, 0.0f)), Vec3(1.5f));
      cube.color = Vec4(0.5f, 0.5f, 0.5f, 1.0f);
      list.items.push_back(cube);
    }
    for (size_t k = 0; k < lamps.size(); ++k) {
      LightItem light;
      light.kind = 1;
      light.position = Vec3(cubeX(lamps[k].cube), 0.1f * static_cast<float>(k), -1.5f);
      light.color = lamps[k].colour;
      light.range = 2.0f;
      list.lights.push_back(light);
    }
    return list;
  }

  std::vector<uint8_t> draw(const DrawList& list) {
    renderer->drawScene(list);
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(renderer->readPixels(pixels, width, height));
    renderer->present();
    return pixels;
  }

  // The colour at the middle row of the screen, under cube i's centre.
  Vec3 colourAt(const std::vector<uint8_t>& pixels, int cube) const {
    const float halfWidth = 10.0f * std::tan(glm::radians(30.0f)) * static_cast<float>(width) / static_cast<float>(height);
    const int x = static_cast<int>(static_cast<float>(width) * 0.5f * (1.0f + cubeX(cube) / halfWidth));
    const size_t at = (static_cast<size_t>(height / 2) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Vec3(pixels[at], pixels[at + 1], pixels[at + 2]);
  }

  std::unique_ptr<RendererGl> renderer;
  int width = 0, height = 0;
};

TEST_F(PointLightsTest, EachCubeTakesTheLightsThatReachItAndNoOther) {
  const Vec3 red(3, 0, 0), green(0, 3, 0), blue(0, 0, 3), grey(0.4f, 0.4f, 0.4f);
  struct Case {
    const char* name;
    std::vector<Lamp> lamps;
  };
  const Case cases[] = {
      {"one lamp", {{0, red}}},
      {"two cubes, a lamp each", {{0, red}, {2, green}}},
      {"two lamps on one cube", {{1, red}, {1, green}}},
      {"three on one, one on another", {{3, red}, {3, green}, {3, blue}, {0, green}}},
      {"four on one cube", {{2, red}, {2, green}, {2, blue}, {2, grey}}},
  };
  const std::vector<uint8_t> unlit = draw(row({}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> frame = draw(row(c.lamps));
    for (int i = 0; i < kCubes; ++i) {
      SCOPED_TRACE("cube " + std::to_string(i));
      Vec3 light(0.0f);
      for (const Lamp& lamp : c.lamps)
        if (lamp.cube == i) light += lamp.colour;
      const Vec3 before = colourAt(unlit, i), now = colourAt(frame, i);
      for (int ch = 0; ch < 3; ++ch) {
        if (light[ch] > 1.0f) {
          EXPECT_GT(now[ch], before[ch] + 40.0f) << "channel " << ch << " of its own lamps";
        } else if (light[ch] == 0.0f) {
          EXPECT_EQ(now[ch], before[ch]) << "channel " << ch << " that no lamp of it has";
        }
      }
    }
  }
}

}  // namespace
}  // namespace snow::test
