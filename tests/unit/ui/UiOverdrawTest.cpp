// The uncovered parts of a fill: disjoint pieces inside the rect, none
// under a cover, together exactly the rect's area less what the covers hide.
#include <gtest/gtest.h>

#include "ui/UiOverdraw.h"

namespace snow::test {
namespace {

float areaOf(const std::vector<PixelRect>& rs) {
  float a = 0.0f;
  for (const PixelRect& r : rs) a += r.width() * r.height();
  return a;
}

TEST(UncoveredParts, PiecesTileTheRectLessItsCoversAndNoMore) {
  const PixelRect rect{0, 0, 100, 50};
  struct Case {
    const char* name;
    std::vector<PixelRect> covers;
    float area;  // left uncovered
    size_t pieces;
  };
  const Case cases[] = {
      {"no cover", {}, 5000, 1},
      {"a cover elsewhere", {{200, 0, 300, 50}}, 5000, 1},
      {"covered whole", {{-5, -5, 105, 55}}, 0, 0},
      {"a raised button's face over its lip", {{0, 0, 100, 44}}, 600, 1},
      {"a hole in the middle", {{40, 20, 60, 30}}, 4800, 4},
      {"two overlapping covers", {{0, 0, 60, 50}, {40, 0, 100, 40}}, 400, 1},
      // Listed from the top down, as the UI gives them: a dialog's buttons,
      // then the card they sit on, over a full-screen dim.
      {"a card with its buttons",
       {{30, 20, 40, 25}, {45, 20, 55, 25}, {60, 20, 70, 25}, {30, 30, 40, 35}, {45, 30, 55, 35}, {60, 30, 70, 35},
        {20, 10, 80, 40}},
       3200, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PixelRect> parts = uncoveredParts(rect, c.covers);
    EXPECT_EQ(parts.size(), c.pieces);
    EXPECT_FLOAT_EQ(areaOf(parts), c.area);
    // Every pixel centre of the rect: in exactly one piece if no cover has
    // it, else in none.
    for (float y = 0.5f; y < 50.0f; y += 1.0f) {
      for (float x = 0.5f; x < 100.0f; x += 1.0f) {
        bool covered = false;
        for (const PixelRect& k : c.covers) covered = covered || k.contains(x, y);
        int in = 0;
        for (const PixelRect& p : parts) in += p.contains(x, y) ? 1 : 0;
        ASSERT_EQ(in, covered ? 0 : 1) << x << "," << y;
      }
    }
  }
}

TEST(UncoveredParts, ACutIntoTooManyPiecesGivesTheRectWhole) {
  std::vector<PixelRect> holes;  // a grid of small holes
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      holes.push_back({10.0f + 20.0f * i, 5.0f + 15.0f * j, 15.0f + 20.0f * i, 10.0f + 15.0f * j});
  std::vector<PixelRect> parts = uncoveredParts({0, 0, 100, 50}, holes);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_FLOAT_EQ(areaOf(parts), 5000.0f);
}

}  // namespace
}  // namespace snow::test
