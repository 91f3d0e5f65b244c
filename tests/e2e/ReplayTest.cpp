// --record and --replay through the program itself: a recorded run of the
// bot replays exactly; a replay that no longer matches says so in one line;
// a bad or truncated replay file is one error line and exit status 2 with
// nothing else done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

// Runs the built program as a child process and judges it by its exit status and logged lines. The
// Recorded fixture makes a new recording before each of its tests, which then replay the file
// untouched or after editing its JSON. The ReplayOptions tests need no such recording: one checks
// refused option combinations, the other makes its own short record from a chosen level. The
// statuses tell outcomes apart: 0 for a matching replay, 5 for a mismatch, 2 for an unusable
// replay file, 1 for refused options.
ProgramResult snowfire(const std::vector<std::string>& args, const TempDir& scratch) {
  return runProgramAndWait(SNOWFIRE_BINARY, args, scratch);
}

// A file that cannot be opened gives an empty string; callers that parse it then fail with a JSON
// exception.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// program starts. An existing file is replaced, which lets the loops below reuse one name.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The bot's level 1 from the menu, 14 s: consent, menus, intro, objective, driving.
class Recorded : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no test works on a missing or
  // partial record.
  void SetUp() override {
    ProgramResult r = snowfire({"--headless", "--data-dir", data.path(), "--autoplay-level", "1", "--seconds", "14",
                      "--record", record()},
                     scratch);
    ASSERT_EQ(r.status, 3) << "the level is unfinished after 14 s";
    recordedLines = r.lines;
  }
  std::string record() { return scratch.file("run.json"); }
  // The record goes to scratch and the settings to data, both new for each test because gtest
  // builds a new fixture every time.
  TempDir scratch, data;
  std::vector<std::string> recordedLines;
};

TEST_F(Recorded, TheReplayReproducesTheRunsLogLinesAndSettingsWithNoOtherOption) {
  ProgramResult r = snowfire({"--replay", record()}, scratch);
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.lines.empty());
  // rfind with position 0 can match only at the start, so this is a prefix test. 14 s at 60 frames
  // a second gives the 840.
  EXPECT_EQ(r.lines.back().rfind("info: replay " + record() + " reproduces its 840 frames", 0), 0u) << r.lines.back();
  // The game's lines, the bot's included, in the same order as the recorded run's.
  auto gameLines = [](const std::vector<std::string>& all) {
    std::vector<std::string> out;
    // Both runs pass through the same filter, so lines with these two prefixes are not compared;
    // the remaining ones must agree in number and order.
    for (const std::string& l : all)
      if (l.rfind("info: started scene", 0) != 0 && l.rfind("info: replay", 0) != 0) out.push_back(l);
    return out;
  };
  EXPECT_EQ(gameLines(r.lines), gameLines(recordedLines));
  // Compared as parsed values, so layout and key order in the two files do not matter.
  nlohmann::json j = nlohmann::json::parse(readFile(record()));
  EXPECT_EQ(j["settingsAfter"], nlohmann::json::parse(readFile(data.file("settings.json"))))
      << "the final settings.json is in the record";
}

TEST_F(Recorded, AReplayThatNoLongerMatchesSaysSoInOneLine) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    std::string says;
  };
  const Case cases[] = {
      {"another build whose level selection has no such tile",
       [](nlohmann::json& j) {
         j["build"] = "0123456789abcdef";
         // The contains check matters: indexing a frame without "before" would add a null entry to
         // the record.
         for (auto& f : j["frames"])
           if (f.contains("before"))
             for (auto& e : f["before"])
               if (e == "press /Canvas/Level1") e = "press /Canvas/Level99";
       },
       "was recorded by another build (build 0123456789abcdef"},
      {"the same build, other settings at the end",
       [](nlohmann::json& j) { j["settingsAfter"]["unlockedLevels"] = 7; }, "does not reproduce: settings.json has unlockedLevels 1, recorded 7"},
      {"a line the run never wrote", [](nlohmann::json& j) { j["log"][1] = "info: something else"; },
       "does not reproduce: log line 2 is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsed afresh for each case, so one case's change does not carry into the next.
    nlohmann::json j = nlohmann::json::parse(readFile(record()));
    c.change(j);
    std::string changed = scratch.file("changed.json");
    writeFile(changed, j.dump());
    ProgramResult r = snowfire({"--replay", changed}, scratch);
    EXPECT_EQ(r.status, 5);
    int errors = 0;
    for (const std::string& l : r.lines)
      if (l.rfind("error: ", 0) == 0) ++errors;
    EXPECT_EQ(errors, 1);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.back().find(c.says), std::string::npos) << r.lines.back();
  }
}

// The bot drives from frame 662 on. Steering 0.3 further right for frames
// 670 to 699 changes no log line within the run, only where the truck goes:
// the first checksum after the change (frame 719) catches it.
TEST_F(Recorded, ASteeringChangeIsCaughtByTheWorldChecksumAtTheNextChecksumFrame) {
  nlohmann::json j = nlohmann::json::parse(readFile(record()));
  auto& frames = j["frames"];
  ASSERT_EQ(frames.size(), 840u);
  // Checksums sit on frames 59, 119 and so on: 659 comes before the change and 719, where (719 +
  // 1) % 60 is 0, is the first after it.
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(frames[i].contains("sum"), (i + 1) % 60 == 0) << "frame " << i << ": a checksum every 60 frames";
  // A frame holds "in" only where one was recorded; otherwise the last one stays in effect. The
  // walk therefore starts at frame 0, to know the input at 670.
  nlohmann::json in = nlohmann::json::object();  // the input in effect
  for (size_t i = 0; i < 700; ++i) {
    if (frames[i].contains("in")) in = frames[i]["in"];
    if (i < 670) continue;
    ASSERT_TRUE(in.contains("axes") && in["axes"].contains("Horizontal")) << "frame " << i << ": the bot steers";
    // Steering a copy keeps the recorded input in hand. Adding to it directly would pile up over
    // frames without their own entry: 0.1 would become 0.4, then 0.7.
    nlohmann::json steered = in;
    steered["axes"]["Horizontal"] = in["axes"]["Horizontal"].get<double>() + 0.3;
    frames[i]["in"] = steered;
  }
  // Ends the change: without its own entry, frame 700 would inherit the steered input of frame
  // 699.
  if (!frames[700].contains("in")) frames[700]["in"] = in;
  std::string changed = scratch.file("steered.json");
  writeFile(changed, j.dump());
  ProgramResult r = snowfire({"--replay", changed}, scratch);
  EXPECT_EQ(r.status, 5);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_NE(r.lines.back().find("does not reproduce: frame 719: the world differs (checksum "), std::string::npos)
      << r.lines.back();
}

TEST_F(Recorded, ABadOrTruncatedReplayIsOneErrorLineAndExitStatusTwo) {
  std::string good = readFile(record());
  nlohmann::json j = nlohmann::json::parse(good);
  // Damages a copy, so each case has just one fault and the message can be tied to it.
  auto with = [&](const std::function<void(nlohmann::json&)>& f) {
    nlohmann::json c = j;
    f(c);
    return c.dump();
  };
  struct Case {
    const char* name;
    std::string text;
    std::string says;
  };
  // The later cases are well-formed JSON with one bad field, and the expected text names that
  // field by its path, with frames counted from 0.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "not a complete replay (truncated or damaged)"},
      {"empty", "", "not a complete replay"},
      {"not ours", "{\"frames\": []}", "not a snowfire replay"},
      {"a newer version", with([](auto& c) { c["snowfire replay"] = 2; }), "this build reads version 1"},
      {"no frames", with([](auto& c) { c.erase("frames"); }), "field frames is missing"},
      {"a frame of no time", with([](auto& c) { c["frames"][0]["dt"] = 0; }), "frames[0].dt"},
      {"an unknown key", with([](auto& c) { c["frames"][3]["in"] = {{"keys", {"Hyper"}}}; }), "frames[3].in.keys"},
      {"an unknown event", with([](auto& c) { c["frames"][2]["before"] = {"explode"}; }), "frames[2].before"},
      {"a seed out of range", with([](auto& c) { c["options"]["seed"] = -1; }), "options.seed"},
      {"a level the game has not", with([](auto& c) { c["options"]["level"] = 11; }), "options.level"},
      {"a setting that is not a number", with([](auto& c) { c["settingsBefore"]["privacy"] = "yes"; }),
       "settingsBefore.privacy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bad = scratch.file("bad.json");
    writeFile(bad, c.text);
    ProgramResult r = snowfire({"--replay", bad}, scratch);
    EXPECT_EQ(r.status, 2);
    // A single line also shows that no game started, since a run logs lines of its own.
    ASSERT_EQ(r.lines.size(), 1u) << "one line and nothing else";
    EXPECT_EQ(r.lines[0].rfind("error: replay " + bad + ": ", 0), 0u) << r.lines[0];
    EXPECT_NE(r.lines[0].find(c.says), std::string::npos) << r.lines[0];
  }
  ProgramResult missing = snowfire({"--replay", scratch.file("nothing-here.json")}, scratch);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.lines.size(), 1u);
}

// The replay file is not created here, so status 1 rather than 2 shows that the options are
// refused before the file matters.
TEST(ReplayOptions, AReplayTakesNoBotSeedLevelOrSecondRecord) {
  TempDir scratch;
  for (const char* extra : {"--autoplay", "--seed", "--level"}) {
    std::vector<std::string> args = {"--replay", scratch.file("x.json"), extra};
    // The other two options get a value, so that a missing one is not the reason for the refusal.
    if (std::string(extra) != "--autoplay") args.push_back("3");
    ProgramResult r = snowfire(args, scratch);
    EXPECT_EQ(r.status, 1) << extra;
  }
}

TEST(ReplayOptions, ARunStartedAtALevelReplaysFromThatLevel) {
  TempDir scratch, data;
  std::string record = scratch.file("level.json");
  ProgramResult r = snowfire({"--headless", "--data-dir", data.path(), "--level", "3", "--seconds", "3", "--record", record},
                          scratch);
  // No bot has a level to finish here, so running out of time ends with 0, not the fixture's 3.
  ASSERT_EQ(r.status, 0);
  nlohmann::json j = nlohmann::json::parse(readFile(record));
  EXPECT_EQ(j["options"]["level"], 3);
  EXPECT_EQ(j["options"]["scene"], "GamePlay");
  // No level is passed, so the replay has to take it from the record; 3 s at 60 frames a second
  // gives the 180 frames.
  ProgramResult again = snowfire({"--replay", record}, scratch);
  EXPECT_EQ(again.status, 0);
  ASSERT_FALSE(again.lines.empty());
  EXPECT_NE(again.lines.back().find("reproduces its 180 frames"), std::string::npos) << again.lines.back();
}

}  // namespace
}  // namespace snow::test
