#include <gtest/gtest.h>

#include <filesystem>

#include "engine/SettingsFile.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    log.setStderr(false);
    log.setKeepLines(true);
  }
  size_t errorLines() const {
    size_t n = 0;
    for (const auto& l : log.lines())
      if (l.rfind("error: ", 0) == 0) ++n;
    return n;
  }
  std::vector<std::string> damagedFiles() const {
    std::vector<std::string> out;
    for (const auto& n : dir.names())
      if (n.rfind("settings.json.damaged-", 0) == 0) out.push_back(n);
    return out;
  }
  TempDir dir;
  Log log;
};

TEST_F(SettingsFileTest, FirstRunHasNoFileAndReadsDefaultsWithoutAnError) {
  SettingsFile s(dir.path(), log);
  EXPECT_FALSE(s.hasKey("unlockedLevels"));
  EXPECT_EQ(s.getInt("unlockedLevels", 1), 1);
  EXPECT_EQ(s.getInt("rateUs"), 0);
  EXPECT_EQ(errorLines(), 0u);
  EXPECT_FALSE(dir.has("settings.json"));
}

TEST_F(SettingsFileTest, FlushedValuesComeBackInTheNextRun) {
  {
    SettingsFile s(dir.path(), log);
    s.setInt("unlockedLevels", 4);
    s.setInt("rateUs", 1);
    s.setInt("neg", -2147483647 - 1);
    ASSERT_TRUE(s.flush());
  }
  SettingsFile again(dir.path(), log);
  EXPECT_EQ(again.getInt("unlockedLevels"), 4);
  EXPECT_EQ(again.getInt("rateUs"), 1);
  EXPECT_EQ(again.getInt("neg"), -2147483647 - 1);
  EXPECT_TRUE(again.hasKey("rateUs"));
  EXPECT_EQ(errorLines(), 0u);
  // Only the file itself: the temporary file is gone after the rename.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFileTest, WritesWithoutAFlushAreNotOnDisk) {
  {
    SettingsFile s(dir.path(), log);
    s.setInt("unlockedLevels", 2);
    ASSERT_TRUE(s.flush());
    s.setInt("unlockedLevels", 7);
  }
  EXPECT_EQ(SettingsFile(dir.path(), log).getInt("unlockedLevels"), 2);
}

TEST_F(SettingsFileTest, ATemporaryFileLeftByACrashIsIgnoredAndReplacedByTheNextFlush) {
  dir.write("settings.json", R"({"unlockedLevels": 3})");
  dir.write("settings.json.tmp", R"({"unlockedLe)");  // torn write of a crashed flush
  SettingsFile s(dir.path(), log);
  EXPECT_EQ(s.getInt("unlockedLevels"), 3);
  EXPECT_EQ(errorLines(), 0u);
  s.setInt("unlockedLevels", 4);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.json"});
  EXPECT_EQ(SettingsFile(dir.path(), log).getInt("unlockedLevels"), 4);
}

// Something left under the temporary name that points elsewhere (a link to
// a file outside the folder) is replaced, never written through.
TEST_F(SettingsFileTest, ALinkUnderTheTemporaryNameIsNotFollowed) {
  TempDir outside;
  outside.write("victim.txt", "keep me");
  std::filesystem::create_symlink(outside.file("victim.txt"), dir.file("settings.json.tmp"));
  SettingsFile s(dir.path(), log);
  s.setInt("unlockedLevels", 5);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(outside.read("victim.txt"), "keep me");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.json"});
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("settings.json")));
  EXPECT_EQ(SettingsFile(dir.path(), log).getInt("unlockedLevels"), 5);
}

// Each failing step of a flush: false, one error line, the old file intact
// byte for byte and no temporary file left behind (except after the rename,
// where the new file is in place but not yet durable).
TEST_F(SettingsFileTest, AFailedFlushReportsFailureAndLeavesTheOldFile) {
  using Step = SettingsFile::FlushStep;
  struct Case {
    Step step;
    bool newFileInPlace;
  };
  const Case cases[] = {{Step::OpenTemp, false}, {Step::Write, false}, {Step::SyncTemp, false},
                        {Step::Rename, false}, {Step::SyncFolder, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    const std::string old = "{\n  \"unlockedLevels\": 3\n}\n";
    dir.write("settings.json", old);
    log.clearLines();
    SettingsFile s(dir.path(), log);
    s.setInt("unlockedLevels", 9);
    s.injectFailure(c.step);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(errorLines(), 1u);
    EXPECT_NE(log.lines().back().find("settings.json"), std::string::npos) << log.lines().back();
    if (c.newFileInPlace) {
      EXPECT_EQ(SettingsFile(dir.path(), log).getInt("unlockedLevels"), 9);
    } else {
      EXPECT_EQ(dir.read("settings.json"), old);
    }
    EXPECT_FALSE(dir.has("settings.json.tmp"));
    // The next flush without a failure goes through.
    s.injectFailure(Step::None);
    EXPECT_TRUE(s.flush());
  }
}

TEST_F(SettingsFileTest, AFolderThatVanishedMakesTheFlushFail) {
  std::string sub = dir.file("data");
  std::filesystem::create_directories(sub);
  SettingsFile s(sub, log);
  std::filesystem::remove_all(sub);
  s.setInt("rateUs", 1);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(errorLines(), 1u);
}

TEST_F(SettingsFileTest, ADamagedFileIsMovedAsideReportedOnceAndTheStoreStartsFromDefaults) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated JSON", R"({"unlockedLevels": 4, "rateU)"},
      {"empty file", ""},
      {"array", "[1, 2, 3]"},
      {"bare number", "5"},
      {"string value", R"({"unlockedLevels": "4"})"},
      {"float value", R"({"unlockedLevels": 4.5})"},
      {"bool value", R"({"rateUs": true})"},
      {"null value", R"({"rateUs": null})"},
      {"nested object", R"({"unlockedLevels": {"v": 4}})"},
      {"above int range", R"({"unlockedLevels": 2147483648})"},
      {"below int range", R"({"unlockedLevels": -2147483649})"},
      {"huge number", R"({"unlockedLevels": 123456789012345678901234567890})"},
      {"binary garbage", std::string("\x00\xff\xfe{", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    d.write("settings.json", c.bytes);
    log.clearLines();
    SettingsFile s(d.path(), log);
    EXPECT_FALSE(s.hasKey("unlockedLevels"));
    EXPECT_EQ(s.getInt("unlockedLevels", 1), 1);
    ASSERT_EQ(errorLines(), 1u);
    ASSERT_FALSE(s.movedAsidePath().empty());
    EXPECT_NE(log.lines()[0].find(s.path()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(s.movedAsidePath()), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(d.has("settings.json"));
    // The damaged bytes are kept as they were.
    std::string aside = std::filesystem::path(s.movedAsidePath()).filename().string();
    EXPECT_EQ(d.read(aside), c.bytes);
  }
}

TEST_F(SettingsFileTest, AnEarlierMovedAsideFileIsNeverReplaced) {
  dir.write("settings.json", "not json");
  SettingsFile first(dir.path(), log);
  dir.write("settings.json", "[still not settings]");
  SettingsFile second(dir.path(), log);
  ASSERT_NE(first.movedAsidePath(), second.movedAsidePath());
  auto damaged = damagedFiles();
  ASSERT_EQ(damaged.size(), 2u);
  EXPECT_EQ(dir.read(std::filesystem::path(first.movedAsidePath()).filename().string()), "not json");
  EXPECT_EQ(dir.read(std::filesystem::path(second.movedAsidePath()).filename().string()), "[still not settings]");
}

TEST_F(SettingsFileTest, AfterADamagedFileTheFirstFlushWritesAFreshFile) {
  dir.write("settings.json", "{oops");
  SettingsFile s(dir.path(), log);
  s.setInt("unlockedLevels", 1);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(SettingsFile(dir.path(), log).getInt("unlockedLevels"), 1);
  EXPECT_EQ(damagedFiles().size(), 1u);
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileIsDamageThatIsMovedAside) {
  std::filesystem::create_directories(dir.file("settings.json"));
  SettingsFile s(dir.path(), log);
  EXPECT_EQ(errorLines(), 1u);
  EXPECT_FALSE(s.movedAsidePath().empty());
  s.setInt("rateUs", 1);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(SettingsFile(dir.path(), log).getInt("rateUs"), 1);
}

}  // namespace
}  // namespace snow::test
