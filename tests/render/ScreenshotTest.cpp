// The program itself, windowed, writing --screenshot after --frames, through
// desktop OpenGL and through --gles.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/RendererOrSkip.h"

namespace {

// `env`: one NAME=VALUE set for the child only; `errors`: where its stderr goes.
int runProgram(const std::vector<std::string>& args, const std::string& env = {}, const std::string& errors = {}) {
  // The child turns itself into the program and the parent waits for it, so each run has a
  // process, environment and stderr of its own.
  pid_t pid = fork();
  if (pid == 0) {
    // putenv keeps the pointer rather than a copy; `env` stays alive until execv, which hands the
    // changed environment to the program. The parent's own environment is untouched.
    if (!env.empty()) putenv(const_cast<char*>(env.c_str()));
    if (!errors.empty() && !freopen(errors.c_str(), "w", stderr)) _exit(126);
    std::vector<char*> argv;
    // execv wants the program's name first and a null pointer last. The pointers borrow the
    // strings in `args`, which outlive the call.
    argv.push_back(const_cast<char*>(SNOWFIRE_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SNOWFIRE_BINARY, argv.data());
    // Reached only when execv fails. _exit leaves without running the exit handlers or flushing
    // the stdio buffers copied from the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal gives -1, so a crash can't pass for exit status 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Screenshot, TheWindowedProgramWritesTheFinalFrame) {
  snow::test::requireWindowOrSkip();
  // A skip or fatal failure inside the helper returns from the helper alone, so the test has to
  // stop itself here.
  if (!snow::test::windowCheckPassed()) return;
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("snowfire-shot-" + std::to_string(getpid()));
  fs::create_directories(dir / "scenes");
  // The temporary stream closes at the end of this statement, so the scene is wholly on disk
  // before the program starts.
  std::ofstream(dir / "scenes" / "Shot.json") << R"({
    "materials": {"lamp": {"color": [1, 0.5, 0, 1], "emission": 1}},
    "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -3], "components": [{"type": "Camera"}]},
      {"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["lamp"]}]}]})";
  // The default desktop context, then OpenGL ES 3.0.
  for (const std::vector<std::string>& api : {std::vector<std::string>{}, std::vector<std::string>{"--gles"}}) {
    SCOPED_TRACE(api.empty() ? "desktop" : "--gles");
    fs::path png = dir / "shot.png";
    // Both passes write the same path; without this the first pass's picture could satisfy the
    // second.
    fs::remove(png);
    std::vector<std::string> args = {"--content", dir.string(), "--scene", "Shot", "--frames", "3", "--screenshot",
                                     png.string(), "--data-dir", dir.string()};
    args.insert(args.end(), api.begin(), api.end());
    fs::path log = dir / "stderr.txt";
    int status = runProgram(args, {}, log.string());
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << text;
    ASSERT_TRUE(fs::exists(png)) << "no screenshot (status " << status << "): " << text;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Three channels were asked for, so a pixel is 3 bytes: at 1280x720 the centre is pixel 360 *
    // 1280 + 640 = 461440, byte 1384320.
    const unsigned char* centre = data + (static_cast<size_t>(h / 2) * w + w / 2) * 3;
    EXPECT_NEAR(centre[0], 255, 8);
    // The lamp's green of 0.5 is 127.5 of 255, hence 128 give or take 8.
    EXPECT_NEAR(centre[1], 128, 8);
    EXPECT_NEAR(centre[2], 0, 8);
    stbi_image_free(data);
  }
  fs::remove_all(dir);
}

TEST(Screenshot, WithoutDesktopGl33TheProgramFallsBackToEs3ByItself) {
  snow::test::requireWindowOrSkip();
  if (!snow::test::windowCheckPassed()) return;
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("snowfire-fallback-" + std::to_string(getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Shot.json") << R"({
    "materials": {"lamp": {"color": [1, 0.5, 0, 1], "emission": 1}},
    "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -3], "components": [{"type": "Camera"}]},
      {"name": "Cube", "components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["lamp"]}]}]})";
  fs::path png = dir / "shot.png", log = dir / "stderr.txt";
  // Mesa then offers desktop OpenGL up to 3.0 only: no 3.3 core context.
  int status = runProgram({"--content", dir.string(), "--scene", "Shot", "--frames", "3", "--screenshot", png.string(),
                           "--data-dir", dir.string()},
                          "MESA_GL_VERSION_OVERRIDE=3.0", log.string());
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << text;
  ASSERT_TRUE(fs::exists(png)) << "no screenshot (status " << status << "): " << text;
  // The picture alone would look the same from either API; the log shows that ES was taken, and
  // the next check why.
  EXPECT_NE(text.find("info: window: OpenGL ES 3"), std::string::npos) << text;
  EXPECT_NE(text.find("(no desktop OpenGL 3.3 core)"), std::string::npos) << text;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  const unsigned char* centre = data + (static_cast<size_t>(h / 2) * w + w / 2) * 3;
  EXPECT_NEAR(centre[0], 255, 8);
  EXPECT_NEAR(centre[1], 128, 8);
  stbi_image_free(data);
  fs::remove_all(dir);
}

}  // namespace
