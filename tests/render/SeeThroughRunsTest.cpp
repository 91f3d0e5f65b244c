// See-through items blend far to near, and neighbours of one mesh in that
// order go to the GL in one instanced draw: five glowing half-clear shells
// one behind the other on the view's axis, the middle one a cube or a
// sphere. The pixel at the centre, through all five, is what blending them
// one by one far to near gives, and the draws are as few as the runs.
// Particles wholly out of view are left out of their batch, and the frame
// is the same as with only those in view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/RendererGl.h"
#include "render/RendererOrSkip.h"

namespace snow::test {
namespace {

struct Shell {
  MeshKind mesh;
  Vec4 colour;  // alpha 0.5: half clear
};

class SeeThroughRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSettings settings;
    settings.hidden = true;
    openRendererOrSkip(settings, renderer);
  }

  // The shells listed near to far (the renderer has to turn them round),
  // 2 units apart from 6 units before the camera, each 1.5 across.
  static DrawList shells(const std::vector<Shell>& list) {
    DrawList out;
    out.view.hasCamera = true;
    out.view.clearColor = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    out.fog.start = 500.0f;
    out.fog.end = 1000.0f;
    for (size_t i = 0; i < list.size(); ++i) {
      DrawItem item;
      item.mesh = list[i].mesh;
      item.model = glm::scale(glm::translate(glm::mat4(1.0f), Vec3(0.0f, 0.0f, 6.0f + 2.0f * static_cast<float>(i))),
                              Vec3(1.5f));
      item.color = list[i].colour;
      item.emission = 1.0f;  // its own colour, whatever the light
      out.items.push_back(item);
    }
    return out;
  }

  // Over the clear colour, the farthest shell first.
  static Vec3 blendedFarToNear(const DrawList& list) {
    Vec3 c(list.view.clearColor);
    for (size_t i = list.items.size(); i-- > 0;) {
      const Vec4& s = list.items[i].color;
      c = Vec3(s) * s.a + c * (1.0f - s.a);
    }
    return c * 255.0f;
  }

  std::unique_ptr<RendererGl> renderer;
  int width = 0, height = 0;
};

TEST_F(SeeThroughRunsTest, NeighboursOfOneMeshBlendFarToNearInOneDraw) {
  const Vec4 red(1, 0, 0, 0.5f), green(0, 1, 0, 0.5f), blue(0, 0, 1, 0.5f), white(1, 1, 1, 0.5f), amber(1, 0.6f, 0, 0.5f);
  const MeshKind S = MeshKind::Sphere, C = MeshKind::Cube;
  struct Case {
    const char* name;
    std::vector<Shell> shells;
    int draws;
  };
  const Case cases[] = {
      {"five spheres: one run", {{S, red}, {S, green}, {S, blue}, {S, white}, {S, amber}}, 1},
      {"a cube between them: three runs", {{S, red}, {S, green}, {C, blue}, {S, white}, {S, amber}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawList list = shells(c.shells);
    renderer->drawScene(list);
    EXPECT_EQ(renderer->lastDrawStats().drawCalls, c.draws);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer->readPixels(pixels, width, height));
    renderer->present();
    const size_t at = (static_cast<size_t>(height / 2) * static_cast<size_t>(width) + static_cast<size_t>(width / 2)) * 4;
    const Vec3 expected = blendedFarToNear(list);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(pixels[at + ch], expected[ch], 4.0f) << "channel " << ch;
  }
}

TEST_F(SeeThroughRunsTest, ParticlesOutOfViewAreLeftOutAndTheFrameStaysTheSame) {
  DrawList list = shells({});
  // The view spans 60 degrees up and down, wider across; particles 10
  // units ahead: in view, just touching an edge, wholly out on each side,
  // and behind the camera.
  const float up = 10.0f * std::tan(glm::radians(30.0f));
  const float across = up * static_cast<float>(renderer->width()) / static_cast<float>(renderer->height());
  struct Spot {
    Vec3 at;
    bool shows;
  };
  const Spot spots[] = {
      {{0, 0, 10}, true},           {{1, -1, 10}, true},           {{across + 0.2f, 0, 10}, true},
      {{0, -up - 0.2f, 10}, true},  {{across + 1.5f, 0, 10}, false}, {{-across - 1.5f, 0, 10}, false},
      {{0, up + 1.5f, 10}, false},  {{0, -up - 1.5f, 10}, false},  {{0, 0, -3}, false},
  };
  DrawList inView = list;
  for (const Spot& s : spots) {
    const ParticleItem p{s.at, 0.8f, Vec4(1.0f, 0.6f, 0.2f, 0.8f), 0.0f};
    list.particles.push_back(p);
    if (s.shows) inView.particles.push_back(p);
  }
  auto frame = [&](const DrawList& l, int64_t& triangles) {
    renderer->drawScene(l);
    triangles = renderer->lastDrawStats().triangles;
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(renderer->readPixels(pixels, width, height));
    renderer->present();
    return pixels;
  };
  int64_t all = 0, shown = 0;
  const std::vector<uint8_t> a = frame(list, all), b = frame(inView, shown);
  EXPECT_EQ(all, 2 * static_cast<int64_t>(inView.particles.size())) << "two triangles a particle in view";
  EXPECT_EQ(shown, all);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace snow::test
