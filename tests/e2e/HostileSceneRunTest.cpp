// The program on hostile scene files: each run stops with exit status 2 and
// one error line naming the file, the object path and the field; none
// crashes or hangs.
#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

// A chain of depth objects opens 2 * depth + 1 containers: the document, then a list and an object
// for each level. Depth 1 opens 3.
std::string nested(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += i + 1 < depth ? R"({"name": "n", "children": [)" : R"({"name": "n"})";
  for (int i = 1; i < depth; ++i) s += "]}";
  return s + "]}";
}

TEST(HostileSceneRunTest, EachStopsWithStatusTwoAndOneLineNamingFileObjectAndField) {
  struct Case {
    const char* what;
    std::string json;
    std::vector<std::string> parts;  // in the one error line
  };
  // Two depth limits are told apart. 258 objects open 517 containers, which stays within 520, so
  // the limit of 256 objects is the one reported; 100000 objects open 200001 and meet the
  // container limit. The rate 3.4e38 still fits a float, so only the field's own range can refuse
  // it. The valid document before the NUL is 15 bytes, at offsets 0 to 14, which puts the NUL at
  // offset 15.
  const Case cases[] = {
      {"children nested 100000 deep",
       nested(100000),
       {"scene MainMenu.json: containers nest deeper than 520 levels"}},
      {"children nested 258 deep",
       nested(258),
       {"scene MainMenu.json: object /n/n/n/", "field children: objects nest deeper than 256 levels"}},
      {"a water jet rate of 1e20",
       R"({"objects": [{"name": "Jet", "components": [{"type": "WaterJet", "rate": 1e20}]}]})",
       {"scene MainMenu.json: object /Jet: field rate: 1e+20 is out of range (0 to 1000)"}},
      {"a water jet rate of 3.4e38",
       R"({"objects": [{"name": "Jet", "components": [{"type": "WaterJet", "rate": 3.4e38}]}]})",
       {"scene MainMenu.json: object /Jet: field rate: 3.4e+38 is out of range (0 to 1000)"}},
      {"bytes after a NUL",
       std::string(R"({"objects": []})") + '\0' + "junk",
       {"scene MainMenu.json: not valid JSON: a NUL byte at offset 15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch, content, data;
    content.write("scenes/MainMenu.json", c.json);
    ProgramResult r = runProgramAndWait(
        SNOWFIRE_BINARY, {"--headless", "--seconds", "1", "--content", content.path(), "--data-dir", data.path()},
        scratch);
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.errors().size(), 1u);
    // Matches pieces because the object path of the 258-deep chain is too long to spell out.
    for (const auto& part : c.parts) EXPECT_NE(r.errors()[0].find(part), std::string::npos) << r.errors()[0];
  }
}

}  // namespace
}  // namespace snow::test
