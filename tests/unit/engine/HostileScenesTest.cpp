// Scenes written to hurt the loader: nesting deeper than anything real,
// numbers that would drive a loop forever, bytes hidden behind a NUL. Each
// stops the load with one message naming the file, the object path and the
// field, quickly and without a crash.
#include <gtest/gtest.h>

#include "engine/SceneLoader.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

// `depth` objects named n, each the only child of the one before.
std::string nested(int depth, const std::string& innermost = "") {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i)
    s += R"({"name": "n", )" + std::string(i + 1 < depth ? R"("children": [)" : innermost);
  if (depth > 0 && innermost.empty()) s += R"("active": true)";
  for (int i = 0; i < depth; ++i) s += i == 0 ? "}" : "]}";
  return s + "]}";
}

std::string pathOf(int depth) {
  std::string p;
  for (int i = 0; i < depth; ++i) p += "/n";
  return p;
}

std::string jetScene(const std::string& rate) {
  return R"({"objects": [{"name": "Robot", "children": [{"name": "Jet", "components": [{"type": "WaterJet", "rate": )" +
         rate + R"(, "range": 12}]}]}]})";
}

TEST(HostileScenesTest, EachFailsWithOneMessageNamingFileObjectAndField) {
  const std::string deep =
      "scene Hostile.json: object " + pathOf(256) + ": field children: objects nest deeper than 256 levels";
  const std::string rate = "scene Hostile.json: object /Robot/Jet: field rate: ";
  struct Case {
    const char* what;
    std::string json;
    std::string message;
  };
  const Case cases[] = {
      {"depth 257", nested(257), deep},
      // Past the JSON depth cap the parser stops before any tree is built.
      {"depth 16000", nested(16000), "scene Hostile.json: containers nest deeper than 520 levels"},
      {"depth 200000", nested(200000), "scene Hostile.json: containers nest deeper than 520 levels"},
      {"jet rate 1e20", jetScene("1e20"), rate + "1e+20 is out of range (0 to 1000)"},
      {"jet rate 3.4e38", jetScene("3.4e38"), rate + "3.4e+38 is out of range (0 to 1000)"},
      {"jet rate 2147483647", jetScene("2147483647"), rate + "2.14748e+09 is out of range (0 to 1000)"},
      {"jet rate 1001", jetScene("1001"), rate + "1001 is out of range (0 to 1000)"},
      {"negative jet rate", jetScene("-1"), rate + "-1 is out of range (0 to 1000)"},
      {"jet rate 1e300", jetScene("1e300"), rate + "number out of range"},
      {"bytes after a NUL", std::string(R"({"objects": []})") + std::string(1, '\0') + "{\"x\": 1}",
       "scene Hostile.json: not valid JSON: a NUL byte at offset 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.loadJson("Before", R"({"objects": [{"name": "Keep"}]})");
    w.engine().addSceneSource("Hostile", c.json);
    try {
      w.engine().loadSceneNow("Hostile");
      ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // The scene before it is still there and runs.
    EXPECT_EQ(w.engine().activeSceneName(), "Before");
    w.step(2);
  }
}

// `count` objects side by side under one parent, each with a component.
std::string wide(int count) {
  std::string s = R"({"objects": [{"name": "Root", "children": [)";
  for (int i = 0; i < count; ++i)
    s += (i ? "," : "") + std::string(R"({"name": "c)") + std::to_string(i) +
         R"(", "components": [{"type": "Collider", "size": [1, 1, 1]}]})";
  return s + "]}]}";
}

TEST(HostileScenesTest, ScenesWithinTheLimitsLoad) {
  struct Case {
    const char* what;
    std::string json;
    const char* path;
  };
  const std::string depth256 = pathOf(256);
  const Case cases[] = {
      {"depth 256", nested(256), depth256.c_str()},
      {"jet rate 0", jetScene("0"), "/Robot/Jet"},
      {"jet rate 1000", jetScene("1000"), "/Robot/Jet"},
      {"50 000 siblings", wide(50000), "/Root/c49999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    w.loadJson("Fine", c.json);
    EXPECT_NE(w.engine().findByPath(c.path), nullptr);
    w.step(2);
  }
}

}  // namespace
}  // namespace snow::test
