// Runs the built snowfire program headless and reads its exit status and
// its log (stderr).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

ProgramResult runSnowfire(const std::vector<std::string>& args, const TempDir& scratch) {
  return runProgramAndWait(SNOWFIRE_BINARY, args, scratch);
}

TEST(ProgramTest, AShortHeadlessRunExitsCleanlyWithInfoLines) {
  TempDir scratch, data;
  for (const char* scene : {"MainMenu", "GamePlay"}) {
    SCOPED_TRACE(scene);
    ProgramResult r = runSnowfire({"--headless", "--seconds", "2", "--scene", scene, "--data-dir", data.path()}, scratch);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.errors().empty()) << (r.errors().empty() ? "" : r.errors().front());
    ASSERT_FALSE(r.lines.empty());
    for (const auto& l : r.lines) EXPECT_EQ(l.rfind("info: ", 0), 0u) << l;
    EXPECT_TRUE(r.has(std::string("info: started scene ") + scene + " headless"));
  }
}

TEST(ProgramTest, TheGameplaySceneTalksToTheTestAdsAndLogsThePlayTimeAtQuit) {
  TempDir scratch, data;
  ProgramResult r = runSnowfire({"--headless", "--seconds", "3", "--scene", "GamePlay", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.has("info: ads: load rewarded video placement 7"));
  EXPECT_TRUE(r.has("info: ads: hide banner"));
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back(), "info: min: 0.05");
  // The quit flush wrote the settings file.
  EXPECT_TRUE(data.has("settings.json"));
}

TEST(ProgramTest, TheLogFileHoldsTheSameLinesAsStderr) {
  TempDir scratch, data;
  const std::string logPath = scratch.file("run.log");
  ProgramResult r = runSnowfire(
      {"--headless", "--seconds", "2", "--scene", "GamePlay", "--data-dir", data.path(), "--log", logPath}, scratch);
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> fileLines;
  std::istringstream in(scratch.read("run.log"));
  for (std::string line; std::getline(in, line);) fileLines.push_back(line);
  ASSERT_FALSE(fileLines.empty());
  EXPECT_EQ(fileLines, r.lines);
}

// A field of the wrong kind and a sound clip the game does not have stop the
// start alike: status 2 and one error line naming file, object and field.
TEST(ProgramTest, ABrokenSceneFileStopsWithStatusTwoAndOneLineNamingFileObjectAndField) {
  struct Case {
    const char* scene;
    const char* path;
    const char* field;
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "Canvas", "children": [
          {"name": "Title", "components": [{"type": "Text", "fontSize": "big"}]}]}]})",
       "/Canvas/Title", "fontSize"},
      {R"({"objects": [{"name": "Sounds", "children": [
          {"name": "Music", "components": [{"type": "AudioSource", "clip": "menu_musik", "playOnAwake": true}]}]}]})",
       "/Sounds/Music", "no clip named menu_musik"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TempDir scratch, content, data;
    content.write("scenes/MainMenu.json", c.scene);
    ProgramResult r = runSnowfire({"--headless", "--seconds", "1", "--content", content.path(), "--data-dir", data.path()},
                               scratch);
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.errors().size(), 1u);
    const std::string e = r.errors()[0];
    EXPECT_NE(e.find("MainMenu.json"), std::string::npos) << e;
    EXPECT_NE(e.find(c.path), std::string::npos) << e;
    EXPECT_NE(e.find(c.field), std::string::npos) << e;
  }
}

TEST(ProgramTest, ADamagedSettingsFileIsMovedAsideAndTheGameStartsFromDefaults) {
  TempDir scratch, data;
  data.write("settings.json", R"({"unlockedLevels": 4, "rateUs": )");
  ProgramResult r = runSnowfire({"--headless", "--seconds", "1", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.errors().size(), 1u);
  EXPECT_NE(r.errors()[0].find(data.file("settings.json")), std::string::npos) << r.errors()[0];
  std::vector<std::string> aside;
  for (const auto& n : data.names())
    if (n.rfind("settings.json.damaged-", 0) == 0) aside.push_back(n);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(data.read(aside[0]), R"({"unlockedLevels": 4, "rateUs": )");
  EXPECT_NE(r.errors()[0].find(aside[0]), std::string::npos) << r.errors()[0];
  // What the run wrote back is a sound file without the damaged values.
  auto doc = nlohmann::json::parse(data.read("settings.json"));
  EXPECT_TRUE(doc.is_object());
  EXPECT_FALSE(doc.contains("unlockedLevels") && doc["unlockedLevels"] == 4);
}

TEST(ProgramTest, AMissingDataFolderIsCreatedAndAnUnusableOneIsAClearError) {
  TempDir scratch, data;
  std::string fresh = data.file("a/b/c");
  ProgramResult ok = runSnowfire({"--headless", "--seconds", "0.5", "--data-dir", fresh}, scratch);
  EXPECT_EQ(ok.status, 0);
  EXPECT_TRUE(std::filesystem::is_directory(fresh));

  data.write("plain-file", "x");
  ProgramResult bad = runSnowfire({"--headless", "--seconds", "0.5", "--data-dir", data.file("plain-file/sub")}, scratch);
  EXPECT_EQ(bad.status, 1);
  ASSERT_EQ(bad.errors().size(), 1u);
  EXPECT_NE(bad.errors()[0].find("--data-dir"), std::string::npos) << bad.errors()[0];
}

// The bot plays level 1 from the main menu (consent, level selection, play)
// to the complete panel, says so, and the level's own completion stored the
// progress.
TEST(ProgramTest, TheAutoplayBotCompletesLevelOneFromTheMainMenu) {
  TempDir scratch, data;
  ProgramResult r =
      runSnowfire({"--headless", "--autoplay-level", "1", "--seconds", "240", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.errors().empty()) << (r.errors().empty() ? "" : r.errors().front());
  EXPECT_TRUE(r.has("info: autoplay: level 1 started"));
  EXPECT_TRUE(r.has("info: autoplay: level 1 checkpoint"));
  EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [](const std::string& l) {
    return l.rfind("info: autoplay: level 1 complete in ", 0) == 0;
  }));
  EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [](const std::string& l) {
    return l.rfind("info: autoplay: summary: 1 of 1 levels complete (1: complete in ", 0) == 0;
  }));
  ASSERT_TRUE(data.has("settings.json"));
  auto doc = nlohmann::json::parse(data.read("settings.json"));
  EXPECT_EQ(doc.value("unlockedLevels", 0), 2);
}

// A level the bot cannot play is a failure with its reason and exit status
// 3, never a success: a locked level on a fresh data folder, a level the
// selection does not offer, and a level whose time runs out first.
TEST(ProgramTest, AutoplayReportsALevelItCannotFinishAsAFailure) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {
      {{"--autoplay-level", "3"}, "info: autoplay: level 3 failed (locked)"},
      {{"--autoplay-level", "9"}, "info: autoplay: level 9 failed (not in the level selection)"},
      {{"--autoplay-level", "1", "--seconds", "15"}, "info: autoplay: level 1 unfinished (the run ended)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir scratch, data;
    std::vector<std::string> args{"--headless", "--data-dir", data.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (std::find(args.begin(), args.end(), "--seconds") == args.end()) args.insert(args.end(), {"--seconds", "60"});
    ProgramResult r = runSnowfire(args, scratch);
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.has(c.line));
    EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(), [](const std::string& l) {
      return l.rfind("info: autoplay: summary: 0 of 1 levels complete", 0) == 0;
    }));
    EXPECT_FALSE(std::any_of(r.lines.begin(), r.lines.end(),
                             [](const std::string& l) { return l.find(" complete in ") != std::string::npos; }));
  }
}

// --level N starts the gameplay scene at level N on a fresh data folder,
// whatever the level selection offers; with --autoplay the bot plays that
// level and reports it. Levels 9 and 10 (the pickup and the crane mission,
// in no level tile) are won from a fresh start.
TEST(ProgramTest, LevelStartsTheGameplaySceneAtThatLevelAndTheBotWinsIt) {
  for (const char* level : {"9", "10"}) {
    SCOPED_TRACE(level);
    TempDir scratch, data;
    ProgramResult r = runSnowfire(
        {"--headless", "--level", level, "--autoplay", "--seconds", "120", "--data-dir", data.path()}, scratch);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.errors().empty()) << (r.errors().empty() ? "" : r.errors().front());
    EXPECT_TRUE(r.has(std::string("info: started scene GamePlay at level ") + level + " headless"));
    const std::string done = std::string("info: autoplay: level ") + level + " complete in ";
    EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(),
                            [&](const std::string& l) { return l.rfind(done, 0) == 0; }));
  }
  // Without the bot the level just runs: level 3's objective box, no menus.
  TempDir scratch, data;
  ProgramResult r = runSnowfire({"--headless", "--level", "3", "--seconds", "6", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.has("info: started scene GamePlay at level 3 headless"));
  EXPECT_TRUE(r.errors().empty()) << (r.errors().empty() ? "" : r.errors().front());
}

TEST(ProgramTest, BadCommandLinesExitWithStatusOne) {
  TempDir scratch;
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--seconds", "soon"}, {"--scene"}, {"--bogus"}, {"--autoplay-level"},
        {"--autoplay-level", "0"}, {"--autoplay-level", "11"}, {"--autoplay-level", "two"}, {"--level", "0"},
        {"--level", "11"}, {"--level", "3", "--scene", "MainMenu2"}, {"--level", "3", "--autoplay-level", "4"}}) {
    ProgramResult r = runSnowfire(args, scratch);
    EXPECT_EQ(r.status, 1) << args[0];
  }
  // An option given twice would keep one value unseen: each is one line.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--seconds", "1", "--seconds", "2"}, {"--headless", "--headless"},
        {"--data-dir", scratch.file("a"), "--data-dir", scratch.file("b")}}) {
    ProgramResult r = runSnowfire(args, scratch);
    EXPECT_EQ(r.status, 1) << args[0];
    ASSERT_EQ(r.errors().size(), 1u) << args[0];
    EXPECT_EQ(r.errors()[0], "error: " + args[0] + " is given twice");
  }
}

// Two headless runs of the same level with the same (no) input write the
// same log, line for line: fixed steps, no frame-time dependence.
TEST(ProgramTest, TwoHeadlessRunsOfALevelWriteTheSameLog) {
  TempDir scratch;
  std::vector<std::vector<std::string>> logs;
  for (int run = 0; run < 2; ++run) {
    TempDir data;
    data.write("settings.json", R"({"unlockedLevels": 2})");
    ProgramResult r = runSnowfire({"--headless", "--autoplay-level", "2", "--seconds", "120", "--data-dir", data.path()},
                               scratch);
    EXPECT_EQ(r.status, 0);
    logs.push_back(r.lines);
  }
  EXPECT_GT(logs[0].size(), 5u);
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace snow::test
