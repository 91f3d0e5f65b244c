// Frames of the shipped levels drawn through the batcher (merged static
// geometry, instancing, culling, sorting) against the same frames drawn one
// renderer at a time with nothing culled: they must show the same pixels,
// with the camera as the game leaves it and turned away, and with a level's
// root switched off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "physics/PhysicsBullet.h"
#include "render/DrawList.h"
#include "render/RendererGl.h"
#include "render/RendererOrSkip.h"
#include "render/SceneBatcher.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

class BatchedFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSettings settings;
    settings.hidden = true;
    openRendererOrSkip(settings, renderer);
    if (!renderer) return;
    aspect = static_cast<float>(renderer->width()) / static_cast<float>(renderer->height());
  }

  std::vector<uint8_t> draw(const DrawList& list) {
    renderer->drawScene(list);
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->readPixels(pixels, w, h));
    renderer->present();
    return pixels;
  }
  std::vector<uint8_t> drawBatched(SceneBatcher& batcher, Engine& engine) {
    DrawList list;
    batcher.collect(engine.liveComponents(), engine.liveVersion(), engine.mainCamera(), aspect, list);
    return draw(list);
  }
  std::vector<uint8_t> drawReference(Engine& engine) {
    return draw(collectDrawList(engine.liveComponents(), engine.mainCamera()));
  }

  // Pixels whose colour differs by more than `levels` (by default a rounding
  // step) in any channel.
  static size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int levels = 2) {
    if (a.size() != b.size()) return a.size() + b.size();
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[i + c]) - int(b[i + c])) > levels) {
          ++n;
          break;
        }
    return n;
  }

  std::unique_ptr<RendererGl> renderer;
  float aspect = 16.0f / 9.0f;
};

// Draw order differs (batches, instanced runs, near to far), so where two
// surfaces meet at the same depth a rare edge pixel may go to the other one.
constexpr size_t kFewEdgePixels = 1280 * 720 / 2000;

// A level in play, five seconds in (the truck at its start, the level's
// objects live, the gameplay camera behind the truck).
struct LevelRun {
  explicit LevelRun(int level) {
    AdPlatform::install(&ads);
    GameConstants::activeLevel = level;
    GameConstants::isRoboActive = false;
    GameConstants::entryCheck = false;
    physics.attach();
    w.loadShipped("GamePlay");
    w.run(5.0);
  }
  ~LevelRun() { AdPlatform::install(nullptr); }
  TestAdPlatform ads;
  TestWorld w;
  PhysicsBullet physics{w.engine()};
};

TEST_F(BatchedFrameTest, EveryLevelLooksTheSameBatchedAndCulledAsDrawnPieceByPiece) {
  const size_t allowed = kFewEdgePixels;
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    LevelRun run(level);
    Engine& engine = run.w.engine();
    // Every shape at its full detail: the frames match the reference's.
    SceneBatcher batcher;
    batcher.options.detail = false;
    drawBatched(batcher, engine);  // first sight: the static geometry merges
    // Culled piece by piece too, so every renderer goes through the test.
    SceneBatcher unmerged;
    unmerged.options.merge = false;
    unmerged.options.detail = false;
    for (int view = 0; view < 2; ++view) {
      SCOPED_TRACE(view == 0 ? "the game's view" : "turned away from the street");
      if (view == 1) {
        SceneObject* cam = engine.mainCamera();
        ASSERT_NE(cam, nullptr);
        cam->setRotation(math::euler({10, 140, 0}) * cam->rotation());
      }
      std::vector<uint8_t> reference = drawReference(engine);
      std::vector<uint8_t> batched = drawBatched(batcher, engine);
      EXPECT_GT(batcher.counts().batches, 0);
      EXPECT_GT(batcher.counts().culledItems + batcher.counts().culledBatches, 0) << "nothing was culled";
      EXPECT_LE(differing(batched, reference), allowed);
      std::vector<uint8_t> culled = drawBatched(unmerged, engine);
      EXPECT_GT(unmerged.counts().culledItems, 100);
      EXPECT_LE(differing(culled, reference), allowed);
    }
  }
}

// Round shapes at the detail their size on screen needs: a shape's outline
// moves by under a pixel at a switch, and the coarser shading of its faces
// changes some pixels' colour, nearly all by a few levels (a cone's tip
// shades a little otherwise with fewer faces meeting there). The whole
// frame stays nearly pixel for pixel the full-detail one: under two thirds
// of a percent of it differs at all (about half a percent in the city's
// first street, its pines and its snowballs), and a tenth of a percent by
// more than 16 levels of 255, with far fewer triangles sent.
constexpr size_t kDetailPixels = 1280 * 720 / 160;
constexpr size_t kDetailVisiblePixels = 1280 * 720 / 1000;

// Merged as the batcher can, and one instance a renderer as the game draws.
TEST_F(BatchedFrameTest, EveryLevelAtTheDetailTheEyeNeedsLooksAsAtFullDetail) {
  for (int level = 1; level <= 10; ++level) {
    LevelRun run(level);
    Engine& engine = run.w.engine();
    for (bool merge : {true, false}) {
      SCOPED_TRACE("level " + std::to_string(level) + (merge ? ", merged" : ", as the game draws it"));
      SceneBatcher full, detailed;
      full.options.detail = false;
      full.options.merge = detailed.options.merge = merge;
      drawBatched(full, engine);
      drawBatched(detailed, engine);
      std::vector<uint8_t> reference = drawBatched(full, engine);
      const int64_t fullTriangles = renderer->lastDrawStats().triangles;
      std::vector<uint8_t> frame = drawBatched(detailed, engine);
      EXPECT_LE(differing(frame, reference), kDetailPixels);
      EXPECT_LE(differing(frame, reference, 16), kDetailVisiblePixels);
      EXPECT_LT(renderer->lastDrawStats().triangles, fullTriangles * 3 / 4);
    }
  }
}

TEST_F(BatchedFrameTest, ALevelRootSwitchedOffLeavesNoneOfItsMergedGeometryInTheFrame) {
  LevelRun run(8);
  Engine& engine = run.w.engine();
  SceneBatcher batcher;
  drawBatched(batcher, engine);
  std::vector<uint8_t> withLevel = drawBatched(batcher, engine);
  int batchesWithLevel = batcher.counts().batches;
  run.w.at("/Levels/L8").setActive(false);
  std::vector<uint8_t> without = drawBatched(batcher, engine);
  EXPECT_LT(batcher.counts().batches, batchesWithLevel);
  EXPECT_LE(differing(without, drawReference(engine)), kFewEdgePixels);
  EXPECT_GT(differing(without, withLevel), 1280u * 720u / 100u) << "the level's objects were in view";
}

}  // namespace
}  // namespace snow::test
