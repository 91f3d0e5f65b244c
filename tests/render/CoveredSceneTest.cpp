// The scene leaves unshaded what the UI paints over opaquely: a covered
// rect keeps the clear colour where a cube stood, the rest of the frame is
// as it was; the privacy dialog's body covers the scene, and under it the
// whole frame, UI drawn, is the same pixel for pixel with and without the cover, at full and at a smaller
// 3D scale. A screen faded fully black covers the whole window: the scene
// draws nothing under it, and the frame, with what the UI draws above the
// fade, is the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "render/DrawList.h"
#include "WindowFixture.h"

namespace snow::test {
namespace {

constexpr int kCoverW = 320, kCoverH = 180;

const char* kCube = R"({
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -5],
     "components": [{"type": "Camera", "clearColor": [0.2, 0.3, 0.4, 1]}]},
    {"name": "Box", "scale": [3, 3, 3], "components": [{"type": "MeshRenderer", "mesh": "cube"}]}
  ]})";

class CoveredSceneTest : public AdsWindowFixture {
 protected:
  void SetUp() override { openWithAdsOrSkip(kCoverW, kCoverH); }
  std::vector<uint8_t> frame(bool cover, bool withUi) {
    const std::vector<Component*>& live = w.engine().liveComponents();
    DrawList list = collectDrawList(live, w.engine().mainCamera());
    if (cover) list.covered = withUi ? ui->opaqueRects(live) : std::vector<Vec4>{Vec4(100, 40, 220, 140)};
    renderer->drawScene(list);
    if (withUi) ui->draw(live, false);
    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    EXPECT_TRUE(renderer->readPixels(rgba, rw, rh));
    renderer->present();
    return rgba;
  }
  static const uint8_t* at(const std::vector<uint8_t>& rgba, int x, int y) {
    return &rgba[static_cast<size_t>((y * kCoverW + x) * 4)];
  }
};

TEST_F(CoveredSceneTest, ACoveredRectKeepsTheClearColourAndNothingElseChanges) {
  if (!ui) return;
  w.loadJson("Cube", kCube);
  w.step();
  const std::vector<uint8_t> open = frame(false, false), covered = frame(true, false);
  // The cube fills the middle of the open frame...
  const uint8_t* middle = at(open, 160, 90);
  ASSERT_FALSE(middle[0] == 51 && middle[1] == 77 && middle[2] == 102);
  // ...and the covered rect, two pixels in from its edges, is clear colour.
  for (int y = 42; y < 138; ++y)
    for (int x = 102; x < 218; ++x) {
      const uint8_t* p = at(covered, x, y);
      ASSERT_TRUE(std::abs(p[0] - 51) <= 1 && std::abs(p[1] - 77) <= 1 && std::abs(p[2] - 102) <= 1)
          << "at " << x << ", " << y;
    }
  // Outside it the frames agree.
  size_t outside = 0;
  for (int y = 0; y < kCoverH; ++y)
    for (int x = 0; x < kCoverW; ++x) {
      if (x >= 100 && x < 220 && y >= 40 && y < 140) continue;
      const uint8_t *a = at(open, x, y), *b = at(covered, x, y);
      outside += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
    }
  EXPECT_EQ(outside, 0u);
}

TEST_F(CoveredSceneTest, UnderThePrivacyDialogTheFrameIsTheSame) {
  if (!ui) return;
  w.loadShipped("MainMenu");
  w.step(2);
  frame(false, true);  // the UI's sizes settle on a first frame
  // The card's body (a fifth of the window in from the sides, 0.14 to 0.86
  // down) is opaque: the whole scene under the dialog goes unshaded.
  const std::vector<Vec4> rects = ui->opaqueRects(w.engine().liveComponents());
  const bool bodyCovered = std::any_of(rects.begin(), rects.end(), [](const Vec4& r) {
    return r.x <= 0.2f * kCoverW + 0.5f && r.y <= 0.14f * kCoverH + 0.5f && r.z >= 0.8f * kCoverW - 0.5f &&
           r.w >= 0.86f * kCoverH - 0.5f;
  });
  EXPECT_TRUE(bodyCovered) << "the dialog's body lets the scene through";
  for (float scale : {1.0f, 0.75f}) {
    renderer->setSceneScale(scale);
    const std::vector<uint8_t> open = frame(false, true), covered = frame(true, true);
    EXPECT_EQ(differingPixels(open, covered, 0), 0u) << "at 3D scale " << scale;
  }
  renderer->setSceneScale(1.0f);
}

TEST_F(CoveredSceneTest, UnderAScreenFadedFullyBlackTheSceneDrawsNothingAndTheFrameIsTheSame) {
  if (!ui) return;
  w.loadShipped("MainMenu");
  w.step(2);
  frame(false, true);
  const std::vector<Component*>& live = w.engine().liveComponents();
  ui->setFade(0.999f);
  EXPECT_NE(ui->opaqueRects(live).size(), 1u) << "a scene still shows through";
  ui->setFade(1.0f);
  const std::vector<Vec4> rects = ui->opaqueRects(live);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], Vec4(0, 0, kCoverW, kCoverH));
  const std::vector<uint8_t> open = frame(false, true);
  EXPECT_GT(renderer->lastDrawStats().triangles, 1000);
  const std::vector<uint8_t> covered = frame(true, true);
  EXPECT_EQ(renderer->lastDrawStats().drawCalls, 0);
  EXPECT_EQ(differingPixels(open, covered, 0), 0u);
  ui->setFade(0.0f);
}

}  // namespace
}  // namespace snow::test
