// The committed scene files are exactly what the scene generators in tools/
// write: each generator runs into a fresh folder and every file it writes
// must match its committed copy byte for byte, and every committed scene must
// come from a generator. Needs python3 (scripts/setup.sh installs it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace snow::test {
namespace {

const std::string kContent = SNOWFIRE_TEST_CONTENT_DIR;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs one generator with its output folder set to `out`; returns its exit status.
int runGenerator(const std::string& script, const std::string& out) {
  std::string cmd = "python3 '" + kContent + "/../tools/" + script + "' --out '" + out + "' >/dev/null";
  return std::system(cmd.c_str());
}

TEST(SceneGeneratorsTest, CommittedScenesAreExactlyWhatTheGeneratorsWrite) {
  std::set<std::string> generated;
  for (const char* script : {"make_gameplay_scene.py", "make_menu_scenes.py"}) {
    SCOPED_TRACE(script);
    TempDir out;
    ASSERT_EQ(runGenerator(script, out.path()), 0) << "the generator failed (is python3 installed?)";
    ASSERT_FALSE(out.names().empty());
    for (const std::string& name : out.names()) {
      SCOPED_TRACE(name);
      generated.insert(name);
      std::string committed = kContent + "/scenes/" + name;
      ASSERT_TRUE(std::filesystem::exists(committed)) << "the generator writes a scene that is not committed";
      EXPECT_TRUE(out.read(name) == readFile(committed))
          << "content/scenes/" << name << " differs from what tools/" << script
          << " writes: run the generator and commit its output";
    }
  }
  for (const auto& e : std::filesystem::directory_iterator(kContent + "/scenes")) {
    if (e.path().extension() == ".json") {
      EXPECT_TRUE(generated.count(e.path().filename().string())) << e.path().filename() << " has no generator";
    }
  }
}

}  // namespace
}  // namespace snow::test
