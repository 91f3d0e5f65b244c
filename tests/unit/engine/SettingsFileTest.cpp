#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/SettingsFile.h"
#include "platform/Log.h"
#include "support/SmallTmpfs.h"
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
      {"binary garbage", std::string("\x00\xff\xfe{", 4)},
      {"bytes after a NUL after the object", std::string("{\"unlockedLevels\": 4}\0garbage", 29)},
      {"a NUL after the object", std::string("{\"unlockedLevels\": 4}\n\0", 23)},
      {"text after the object", R"({"unlockedLevels": 4} {"rateUs": 1})"},
      {"a second value after the object", "{\"unlockedLevels\": 4}\n7\n"},
      {"larger than 1 MB", "{\"unlockedLevels\": 4" + std::string(SettingsFile::kMaxFileBytes, ' ') + "}"},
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

// One bad value costs only its own key: the other keys are kept, each bad
// key (in key order) gets one error line naming it, the original bytes are
// kept aside and settings.json is written again without the bad keys.
TEST_F(SettingsFileTest, ABadValueDropsOnlyItsKeyAndTheOriginalIsKeptAside) {
  struct Case {
    const char* what;
    std::string bytes;
    std::map<std::string, int> kept;
    std::vector<std::string> dropped;
  };
  const Case cases[] = {
      {"a number as a string", R"({"unlockedLevels": "3", "privacy": 1, "car1": 1})", {{"privacy", 1}, {"car1", 1}},
       {"unlockedLevels"}},
      {"a fraction", R"({"unlockedLevels": 3.5, "privacy": 1})", {{"privacy", 1}}, {"unlockedLevels"}},
      {"a whole number with an exponent", R"({"unlockedLevels": 3e0, "privacy": 1})", {{"privacy", 1}},
       {"unlockedLevels"}},
      {"above int range", R"({"privacy": 1, "unlockedLevels": 2147483648})", {{"privacy", 1}}, {"unlockedLevels"}},
      {"below int range", R"({"unlockedLevels": -2147483649, "car1": 1})", {{"car1", 1}}, {"unlockedLevels"}},
      {"a huge number", R"({"unlockedLevels": 123456789012345678901234567890, "rateUs": 1})", {{"rateUs", 1}},
       {"unlockedLevels"}},
      {"true, null, an object and an array", R"({"rateUs": true, "car2": null, "car3": {"v": 1}, "x": [1],
          "unlockedLevels": 6})", {{"unlockedLevels", 6}}, {"car2", "car3", "rateUs", "x"}},
      {"the only key is bad", R"({"unlockedLevels": "4"})", {}, {"unlockedLevels"}},
      {"a deeply nested value",
       "{\"privacy\": 1, \"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       {{"privacy", 1}},
       {"deep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    d.write("settings.json", c.bytes);
    log.clearLines();
    {
      SettingsFile s(d.path(), log);
      for (const auto& [k, v] : c.kept) EXPECT_EQ(s.getInt(k, -1), v) << k;
      for (const auto& k : c.dropped) EXPECT_FALSE(s.hasKey(k)) << k;
      ASSERT_EQ(errorLines(), c.dropped.size());
      ASSERT_FALSE(s.movedAsidePath().empty());
      for (size_t i = 0; i < c.dropped.size(); ++i) {
        const std::string& line = log.lines()[i];
        EXPECT_NE(line.find("key \"" + c.dropped[i] + "\""), std::string::npos) << line;
        EXPECT_NE(line.find(s.path()), std::string::npos) << line;
        EXPECT_NE(line.find(s.movedAsidePath()), std::string::npos) << line;
      }
      // The original bytes, as they were.
      EXPECT_EQ(d.read(std::filesystem::path(s.movedAsidePath()).filename().string()), c.bytes);
    }
    // The file on disk now holds exactly the kept keys, and the next start
    // reads it without a word.
    auto doc = nlohmann::json::parse(d.read("settings.json"));
    EXPECT_EQ(doc.get<decltype(c.kept)>(), c.kept);
    log.clearLines();
    SettingsFile again(d.path(), log);
    EXPECT_EQ(errorLines(), 0u);
    EXPECT_TRUE(again.movedAsidePath().empty());
    for (const auto& [k, v] : c.kept) EXPECT_EQ(again.getInt(k, -1), v) << k;
  }
}

// A folder (or anything else) under the fixed temporary name older versions
// used, or under the name this process would pick next, never blocks a save.
TEST_F(SettingsFileTest, ANameTakenUnderTheTemporaryNamesDoesNotBlockAFlush) {
  std::filesystem::create_directories(dir.file("settings.json.tmp"));
  std::filesystem::create_directories(dir.file("settings.json.tmp-" + std::to_string(::getpid()) + "-0"));
  std::filesystem::create_directories(dir.file("settings.json.tmp-" + std::to_string(::getpid()) + "-1"));
  SettingsFile s(dir.path(), log);
  for (int level = 2; level <= 4; ++level) {
    s.setInt("unlockedLevels", level);
    ASSERT_TRUE(s.flush());
  }
  EXPECT_EQ(errorLines(), 0u);
  EXPECT_EQ(SettingsFile(dir.path(), log).getInt("unlockedLevels"), 4);
  // The folders are not ours to remove; no temporary file is left.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.json", "settings.json.tmp",
                                                   "settings.json.tmp-" + std::to_string(::getpid()) + "-0",
                                                   "settings.json.tmp-" + std::to_string(::getpid()) + "-1"}));
}

// Temporary files of our naming left by a process that is gone are removed
// when the store opens; one of a live process (it may be renaming it right
// now) and names that are not ours stay.
TEST_F(SettingsFileTest, StaleTemporaryFilesOfOurNamingAreRemovedOnOpen) {
  // A pid that no process has: the highest the kernel hands out, plus one.
  long deadPid = 4194304 + 1;
  dir.write("settings.json", R"({"unlockedLevels": 3})");
  dir.write("settings.json.tmp", "torn");
  dir.write("settings.json.tmp-" + std::to_string(deadPid) + "-0", "torn");
  dir.write("settings.json.tmp-" + std::to_string(deadPid) + "-17", "torn");
  dir.write("settings.json.tmp-1-0", "init is alive");
  dir.write("settings.json.tmpfoo", "not ours");
  dir.write("settings.json.tmp-12-x", "not ours");
  SettingsFile s(dir.path(), log);
  EXPECT_EQ(s.getInt("unlockedLevels"), 3);
  EXPECT_EQ(errorLines(), 0u);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.json", "settings.json.tmp-1-0", "settings.json.tmp-12-x",
                                                   "settings.json.tmpfoo"}));
}

// Two stores on one folder (what two games on one folder did) flush in
// turns without a single failure: their temporary names never meet.
TEST_F(SettingsFileTest, TwoStoresOnOneFolderNeverBreakEachOthersFlush) {
  SettingsFile a(dir.path(), log);
  SettingsFile b(dir.path(), log);
  for (int i = 0; i < 50; ++i) {
    a.setInt("a", i);
    b.setInt("b", i);
    ASSERT_TRUE(a.flush());
    ASSERT_TRUE(b.flush());
  }
  EXPECT_EQ(errorLines(), 0u);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFileTest, UnsavedIsTrueFromASetUntilAFlushGoesThrough) {
  SettingsFile s(dir.path(), log);
  EXPECT_FALSE(s.unsaved());
  s.setInt("unlockedLevels", 2);
  EXPECT_TRUE(s.unsaved());
  s.injectFailure(SettingsFile::FlushStep::Write);
  EXPECT_FALSE(s.flush());
  EXPECT_TRUE(s.unsaved());
  s.injectFailure(SettingsFile::FlushStep::None);
  EXPECT_TRUE(s.flush());
  EXPECT_FALSE(s.unsaved());
  s.setInt("unlockedLevels", 2);  // the same value: nothing new to save
  EXPECT_FALSE(s.unsaved());
}

// On a real full disk a flush fails, says so and leaves the old file; the
// values in memory stay as they were (progress is never lowered) and the
// next flush, once there is room, writes all of them.
TEST_F(SettingsFileTest, OnAFullDiskAFlushFailsKeepsTheOldFileAndIsRetriedByTheNextOne) {
  SmallTmpfs fs(dir.path(), 64 * 1024);
  if (!fs.mounted()) GTEST_SKIP() << "needs a small tmpfs: " << fs.whyNot();
  {
    SettingsFile s(dir.path(), log);
    s.setInt("unlockedLevels", 3);
    ASSERT_TRUE(s.flush());
  }
  const std::string old = dir.read("settings.json");
  SettingsFile s(dir.path(), log);
  ASSERT_GT(fs.fill("filler"), 0u);
  log.clearLines();
  s.setInt("unlockedLevels", 4);
  s.setInt("car1", 1);
  EXPECT_FALSE(s.flush());
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(errorLines(), 2u);
  EXPECT_NE(log.lines().back().find("No space left on device"), std::string::npos) << log.lines().back();
  EXPECT_EQ(dir.read("settings.json"), old);
  EXPECT_EQ(s.getInt("unlockedLevels"), 4);
  EXPECT_EQ(s.getInt("car1"), 1);
  EXPECT_TRUE(s.unsaved());
  for (const auto& n : dir.names()) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;

  std::filesystem::remove(dir.file("filler"));
  s.setInt("unlockedLevels", 5);
  EXPECT_TRUE(s.flush());
  EXPECT_FALSE(s.unsaved());
  SettingsFile again(dir.path(), log);
  EXPECT_EQ(again.getInt("unlockedLevels"), 5);
  EXPECT_EQ(again.getInt("car1"), 1);
}

}  // namespace
}  // namespace snow::test
