// A windowed run recorded (real frame times, the UI pass, the window's own
// events) replays exactly headless, and a replay with --screenshot plays in
// the window and writes its last frame.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/RendererOrSkip.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using snow::test::ProgramProcess;

int runProgram(const std::vector<std::string>& args, const fs::path& errors) {
  return ProgramProcess(SNOWFIRE_BINARY, args, errors.string()).wait().status;
}

std::string wholeFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string lastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

TEST(ReplayWindow, AWindowedRunReplaysHeadlessAndAReplayDrawsInTheWindow) {
  snow::test::requireWindowOrSkip();
  if (!snow::test::windowCheckPassed()) return;
  fs::path dir = fs::temp_directory_path() / ("snowfire-replay-window-" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  fs::path record = dir / "run.json", png = dir / "last.png", log = dir / "stderr.txt";
  // The bot through the menus into level 1, in the window at its own pace.
  int status = runProgram({"--data-dir", (dir / "data").string(), "--autoplay-level", "1", "--seconds", "4",
                           "--record", record.string()},
                          log);
  const std::string ended = lastLine(log);
  EXPECT_EQ(wholeFile(log).find("running headless"), std::string::npos) << wholeFile(log);
  if (!fs::exists(record)) fs::remove_all(dir);
  ASSERT_TRUE(fs::exists(record)) << "no record written (status " << status << "): " << ended;
  EXPECT_EQ(status, 3) << "level 1 unfinished after 4 s: " << ended;
  EXPECT_EQ(runProgram({"--replay", record.string()}, log), 0) << lastLine(log);
  EXPECT_NE(lastLine(log).find("reproduces its"), std::string::npos) << lastLine(log);

  EXPECT_EQ(runProgram({"--replay", record.string(), "--screenshot", png.string()}, log), 0) << lastLine(log);
  EXPECT_NE(lastLine(log).find("reproduces its"), std::string::npos) << lastLine(log);
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  stbi_image_free(data);
  fs::remove_all(dir);
}

}  // namespace
