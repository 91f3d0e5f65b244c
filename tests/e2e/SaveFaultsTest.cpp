// The program's save under faults of a real machine (a full disk, a name
// in the way, two games on one folder) and hostile numbers on its command
// line.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/DataFolderLock.h"
#include "support/ProgramRun.h"
#include "support/SmallTmpfs.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

ProgramResult runSnowfire(const std::vector<std::string>& args, const TempDir& scratch) {
  return runProgramAndWait(SNOWFIRE_BINARY, args, scratch);
}

int storedLevels(const TempDir& data) {
  if (!data.has("settings.json")) return 0;
  return nlohmann::json::parse(data.read("settings.json")).value("unlockedLevels", 0);
}

// The bot completes level 1 on a full disk: every save fails, and the run
// must not end as a success. The last error line says the progress was not
// saved, the exit status is 4, and the file on disk is the old one.
TEST(SaveFaultsTest, OnAFullDiskTheFinalSaveFailureIsTheLastErrorLineAndTheExitStatus) {
  TempDir scratch, data;
  SmallTmpfs fs(data.path(), 128 * 1024);
  if (!fs.mounted()) GTEST_SKIP() << "needs a small tmpfs: " << fs.whyNot();
  data.write("settings.json", "{\n  \"unlockedLevels\": 1\n}\n");
  ASSERT_GT(fs.fill("filler"), 0u);
  ProgramResult r =
      runSnowfire({"--headless", "--autoplay-level", "1", "--seconds", "240", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(r.status, 4);
  ASSERT_FALSE(r.errors().empty());
  EXPECT_EQ(r.errors().back(),
            "error: settings: the progress of this run was not saved to " + data.file("settings.json"));
  EXPECT_TRUE(r.anyContains("No space left on device"));
  EXPECT_TRUE(r.anyContains("info: autoplay: level 1 complete in "));
  EXPECT_EQ(storedLevels(data), 1);

  // With room again, the same run saves its progress and ends well.
  std::filesystem::remove(data.file("filler"));
  ProgramResult again =
      runSnowfire({"--headless", "--autoplay-level", "1", "--seconds", "240", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(again.errors().empty()) << (again.errors().empty() ? "" : again.errors().front());
  EXPECT_EQ(storedLevels(data), 2);
}

// A folder under the temporary name older versions used blocked every save;
// now it is simply in the way of nothing.
TEST(SaveFaultsTest, AFolderUnderTheOldTemporaryNameBlocksNoSave) {
  TempDir scratch, data;
  std::filesystem::create_directories(data.file("settings.json.tmp"));
  ProgramResult r =
      runSnowfire({"--headless", "--autoplay-level", "1", "--seconds", "240", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.errors().empty()) << (r.errors().empty() ? "" : r.errors().front());
  EXPECT_EQ(storedLevels(data), 2);
}

// A second game on a folder in use refuses to start and touches nothing.
TEST(SaveFaultsTest, ASecondGameOnAFolderInUseRefusesToStart) {
  TempDir scratch, data;
  data.write("settings.json", "{\n  \"unlockedLevels\": 3\n}\n");
  const std::string before = data.read("settings.json");
  {
    DataFolderLock running;  // the first game
    std::string error;
    ASSERT_TRUE(running.acquire(data.path(), error)) << error;
    ProgramResult r = runSnowfire({"--headless", "--seconds", "1", "--data-dir", data.path()}, scratch);
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.errors().size(), 1u);
    EXPECT_EQ(r.errors()[0].rfind("error: another game is already running on the data folder " + data.path(), 0), 0u)
        << r.errors()[0];
    EXPECT_EQ(data.read("settings.json"), before);
  }
  ProgramResult r = runSnowfire({"--headless", "--seconds", "1", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.errors().empty()) << (r.errors().empty() ? "" : r.errors().front());
}

// Three games started together on one folder: each one either runs and
// saves or refuses; not one save fails and the file is always sound.
TEST(SaveFaultsTest, GamesStartedTogetherOnOneFolderNeverBreakEachOthersSaves) {
  TempDir scratch, data;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<ProgramProcess>> games;
    for (int i = 0; i < 3; ++i)
      games.push_back(std::make_unique<ProgramProcess>(
          SNOWFIRE_BINARY, std::vector<std::string>{"--headless", "--seconds", "1", "--data-dir", data.path()},
          scratch.file("stderr" + std::to_string(i) + ".txt")));
    int ran = 0;
    for (auto& g : games) {
      ProgramResult r = g->wait();
      EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
      if (r.status == 0) ++ran;
      EXPECT_FALSE(r.anyContains("failed")) << (r.errors().empty() ? "" : r.errors().front());
      if (r.status == 1) EXPECT_TRUE(r.anyContains("another game is already running"));
    }
    EXPECT_GE(ran, 1);
    EXPECT_EQ(storedLevels(data), 1);
  }
}

// Hostile saves against the game itself: what it keeps (a kept consent
// starts the ads at once, without the panel) and what it reports. The run
// goes on in every case and ends well.
TEST(SaveFaultsTest, HostileSavesKeepTheirValidKeysAndAreReportedOnceEach) {
  struct Case {
    const char* what;
    std::string bytes;
    bool consentKept;
    int levelsAfter;                 // stored when the run ends
    std::vector<std::string> parts;  // one error line each
  };
  const Case cases[] = {
      {"unlocked levels as a string",
       R"({"privacy": 1, "car1": 1, "unlockedLevels": "3"})",
       true,
       1,
       {"key \"unlockedLevels\" holds a string, not an integer"}},
      {"a fraction and an overflow",
       R"({"privacy": 1, "unlockedLevels": 3.5, "car1": 2147483648})",
       true,
       1,
       {"key \"car1\" holds a number out of integer range",
        "key \"unlockedLevels\" holds a number with a fraction or an exponent"}},
      {"sound values, bytes after a NUL",
       std::string(R"({"privacy": 1, "unlockedLevels": 3})") + '\0' + "junk",
       false,
       1,
       {"is damaged (a NUL byte at offset 35); moved aside to "}},
      {"a 2 MB save",
       R"({"privacy": 1, "unlockedLevels": 3, "pad": ")" + std::string(2 << 20, 'x') + "\"}",
       false,
       1,
       {"is damaged (larger than 1048576 bytes); moved aside to "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir scratch, data;
    data.write("settings.json", c.bytes);
    ProgramResult r = runSnowfire({"--headless", "--seconds", "1", "--data-dir", data.path()}, scratch);
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.errors().size(), c.parts.size());
    for (size_t i = 0; i < c.parts.size(); ++i) {
      EXPECT_NE(r.errors()[i].find(c.parts[i]), std::string::npos) << r.errors()[i];
      EXPECT_NE(r.errors()[i].find("settings.json.damaged-"), std::string::npos) << r.errors()[i];
    }
    EXPECT_EQ(r.has("info: ads: initialise consent true"), c.consentKept);
    EXPECT_EQ(storedLevels(data), c.levelsAfter);
    // The original bytes are kept aside, once.
    std::vector<std::string> aside;
    for (const auto& n : data.names())
      if (n.rfind("settings.json.damaged-", 0) == 0) aside.push_back(n);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(data.read(aside[0]), c.bytes);
    if (c.consentKept) EXPECT_EQ(nlohmann::json::parse(data.read("settings.json")).value("privacy", 0), 1);
  }
}

// Numbers and names on the command line that used to run forever, saturate
// or quietly mean the player's real save folder: each is one error line
// naming the option and exit status 1, before anything is touched.
TEST(SaveFaultsTest, HostileCommandLineValuesAreOneErrorLineAndStatusOne) {
  struct Case {
    std::vector<std::string> args;
    const char* option;
  };
  const Case cases[] = {
      {{"--data-dir", ""}, "--data-dir"},
      {{"--content", ""}, "--content"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "1e309"}, "--seconds"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "86400.5"}, "--seconds"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--frames", "1.5"}, "--frames"},
      {{"--frames", "5184001"}, "--frames"},
      {{"--frames", "99999999999999999999999"}, "--frames"},
      // What strtod and strtol would take: a base, a value that rounds to
      // nothing, a space, a sign.
      {{"--seconds", "0x10"}, "--seconds"},
      {{"--seconds", "1e-320"}, "--seconds"},
      {{"--seconds", " 5"}, "--seconds"},
      {{"--seconds", "+5"}, "--seconds"},
      {{"--frames", " 5"}, "--frames"},
      {{"--frames", "+5"}, "--frames"},
      {{"--frames", "0x10"}, "--frames"},
      {{"--seed", "+5"}, "--seed"},
      {{"--seed", " 5"}, "--seed"},
      {{"--level", "+3"}, "--level"},
      {{"--autoplay-level", " 3"}, "--autoplay-level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
    TempDir scratch;
    ProgramResult r = runSnowfire(c.args, scratch);
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(r.errors().size(), 1u);
    EXPECT_EQ(r.errors()[0].rfind(std::string("error: ") + c.option + " needs ", 0), 0u) << r.errors()[0];
  }
  // The bounds themselves are fine.
  TempDir scratch, data;
  ProgramResult ok =
      runSnowfire({"--headless", "--frames", "1", "--seconds", "0.5", "--data-dir", data.path()}, scratch);
  EXPECT_EQ(ok.status, 0);
}

}  // namespace
}  // namespace snow::test
