// The 3D view at a resolution scale: drawn smaller and stretched over the
// whole window (so it looks like the full-size frame, only softer), while
// what draws after it (the UI, the fade) covers the window at full size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/DrawList.h"
#include "render/RendererGl.h"

namespace snow::test {
namespace {

DrawList oneCube() {
  DrawList list;
  list.view.hasCamera = true;
  list.view.position = Vec3(0.0f, 0.0f, -3.0f);
  DrawItem cube;
  cube.color = Vec4(0.9f, 0.3f, 0.1f, 1.0f);
  cube.model = glm::rotate(glm::mat4(1.0f), 0.6f, Vec3(0.3f, 1.0f, 0.0f));
  list.items.push_back(cube);
  return list;
}

TEST(SceneScale, HalfScaleDrawsTheViewSmallerOverTheWholeWindowAndTheOverlayAtFullSize) {
  WindowSettings settings;
  settings.hidden = true;
  std::string why;
  auto renderer = RendererGl::open(settings, why);
  if (!renderer) GTEST_SKIP() << "no window: " << why;
  const DrawList list = oneCube();
  auto frame = [&](float scale, float fade) {
    renderer->setSceneScale(scale);
    renderer->drawScene(list);
    renderer->drawFade(fade);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->readPixels(pixels, w, h));
    EXPECT_EQ(w, renderer->width());
    EXPECT_EQ(h, renderer->height());
    renderer->present();
    return pixels;
  };
  const std::vector<uint8_t> full = frame(1.0f, 0.0f);
  EXPECT_EQ(renderer->sceneWidth(), renderer->width());
  const std::vector<uint8_t> half = frame(0.5f, 0.0f);
  EXPECT_EQ(renderer->sceneWidth(), (renderer->width() + 1) / 2);
  EXPECT_EQ(renderer->sceneHeight(), (renderer->height() + 1) / 2);
  ASSERT_EQ(full.size(), half.size());
  // The same picture, softer: the cube in the same place, only its edges'
  // pixels differ. A view left in a corner would differ over most of it.
  size_t differing = 0, cube = 0;
  for (size_t i = 0; i + 3 < full.size(); i += 4) {
    if (full[i] > 150 && full[i + 2] < 80) ++cube;
    if (std::abs(int(full[i]) - int(half[i])) > 24) ++differing;
  }
  EXPECT_GT(cube, full.size() / 4 / 50) << "the cube is in view";
  EXPECT_LT(differing, cube / 10);
  EXPECT_GT(differing, 0u) << "drawn at half the pixels, the edges soften";
  // The overlay after the scaled view covers the whole window.
  const std::vector<uint8_t> black = frame(0.5f, 1.0f);
  for (size_t i = 0; i + 3 < black.size(); i += 4)
    ASSERT_LT(int(black[i]) + black[i + 1] + black[i + 2], 3) << "pixel " << i / 4;
}

}  // namespace
}  // namespace snow::test
