// --stats on a windowed run: the line counts the frames shown and the draw
// calls and triangles the renderer sent for the scene (one cube: one draw
// call of 12 triangles).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "render/RendererOrSkip.h"
#include "support/ProgramRun.h"

namespace snow::test {
namespace {

TEST(StatsWindowTest, AWindowedRunCountsItsFramesDrawCallsAndTriangles) {
  requireWindowOrSkip();
  if (!windowCheckPassed()) return;
  TempDir scratch, content, data;
  content.write("scenes/Cube.json", R"({
    "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -3], "components": [{"type": "Camera"}]},
      {"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "cube"}]}]})");
  ProgramResult r = runProgramKeepingOutput(SNOWFIRE_BINARY,
                               {"--stats", "--content", content.path(), "--scene", "Cube", "--frames", "20",
                                "--data-dir", data.path()},
                               scratch);
  for (const std::string& line : r.lines) EXPECT_EQ(line.find("running headless"), std::string::npos) << line;
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 1u);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out[0], m,
                               std::regex(R"(stats: frames 20, frame ms median ([0-9.]+) p95 ([0-9.]+) p99 ([0-9.]+), )"
                                          R"(draw calls 1, triangles 12, peak rss ([0-9.]+) MB)")))
      << r.out[0];
  EXPECT_GT(std::stod(m[1]), 0.0);
}

}  // namespace
}  // namespace snow::test
