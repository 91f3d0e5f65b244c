// Hostile files handed to the program: replays, scenes and the scene --level
// patches, each once made to abort, overflow the stack, hang on a FIFO, read
// a device without end or quote itself in full. Each is one short error line
// and its exit status, with nothing else run. A replay never writes into a
// data folder the player named, and --record's file goes through a new
// temporary file, never through a link planted beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/SceneLoader.h"
#include "game/RunRecord.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace snow::test {
namespace {

ProgramResult snowfire(const std::vector<std::string>& args, const TempDir& scratch) {
  return runProgramAndWait(SNOWFIRE_BINARY, args, scratch);
}

// Changes the first match only, so each hostile text differs from the good recording at one spot
// and the error can be put down to that edit.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at == std::string::npos) return "missing: " + from;  // the case then fails on its message
  return text.replace(at, from.size(), to);
}

// Builds a single chain of objects, each the only child of the one before. Depth 2 gives
// {"objects": [{"name": "n", "children": [{"name": "n"}]}]}: the innermost object has no children,
// so depth - 1 closers follow it and the last "]}" ends the list and the document.
std::string nestedObjects(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += i + 1 < depth ? R"({"name": "n", "children": [)" : R"({"name": "n"})";
  for (int i = 1; i < depth; ++i) s += "]}";
  return s + "]}";
}

// A sparse file one byte over `cap`: the size alone must refuse it.
void sparseFile(const std::string& path, size_t cap) {
  // The unnamed stream is closed at the end of this statement, so the byte is on file before
  // resize_file extends it to cap + 1.
  std::ofstream(path, std::ios::binary).put('{');
  std::filesystem::resize_file(path, cap + 1);
}

// Level 1's first second, as --record writes it.
class HostileFiles : public ::testing::Test {
 protected:
  // Records a real run before each test, so the hostile replays start from a text the program
  // itself wrote. A fatal failure here skips the test body, which would otherwise edit an empty or
  // partial recording.
  void SetUp() override {
    data.write("settings.json", R"({"privacy": 1})");
    ProgramResult r = snowfire(
        {"--headless", "--data-dir", data.path(), "--level", "1", "--seed", "1", "--seconds", "1", "--record", good()},
        scratch);
    ASSERT_EQ(r.status, 0);
    goodText = scratch.read("good.json");
    // The seed edits below match this text with its newline; checking it here makes a changed
    // layout fail in one clear place.
    ASSERT_NE(goodText.find("\"seed\": 1\n"), std::string::npos);
  }
  std::string good() const { return scratch.file("good.json"); }
  TempDir scratch, data;
  std::string goodText;
};

TEST_F(HostileFiles, EachReplayIsOneShortErrorLineAndStatusTwo) {
  struct Case {
    const char* what;
    std::string text;
    std::string says;
  };
  // Brackets are balanced, so the text is refused for its depth and not for a missing end.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The numbers sit just past what their types hold. 1e400 is over the double limit of about
  // 1.8e308, 3.5e38 is over the float limit of about 3.4028e38, and 4294967297 is 2^32 + 1, which
  // cut to 32 bits would become 1, a valid level. The NUL is added as a one-character string
  // because a literal starting with NUL would append nothing. The "g" put before the checksum
  // digits is not hexadecimal.
  const Case cases[] = {
      {"a seed past double range", replaced(goodText, "\"seed\": 1\n", "\"seed\": 1e400\n"),
       "damaged: number overflow parsing '1e400'"},
      {"nesting 100 000 deep", replaced(goodText, "\"tail\": [", "\"tail\": [" + deep + ","),
       "damaged: containers nest deeper than 8 levels"},
      {"a level that wraps to 1", replaced(goodText, "\"level\": 1", "\"level\": 4294967297"),
       "options.level: expected a level from 1 to 10"},
      {"a setting past int range", replaced(goodText, "\"settingsAfter\": {", "\"settingsAfter\": {\"car1\": 4294967297,"),
       "settingsAfter.car1: expected a whole number within int range"},
      {"an axis past float range", replaced(goodText, "\n  {},", "\n  {\"in\":{\"axes\":{\"Horizontal\":3.5e38}}},"),
       "frames[1].in.axes.Horizontal: expected a number within float range"},
      {"a NUL and more after the document", goodText + std::string(1, '\0') + "{}", "a NUL byte at offset"},
      {"garbage after the document", goodText + "[]", "expected end of input"},
      {"a key twice", replaced(goodText, "\"seed\": 1\n", "\"seed\": 1, \"seed\": 2\n"),
       "damaged: the key \"seed\" appears twice in one object"},
      {"a megabyte scene name", replaced(goodText, "\"scene\": \"GamePlay\"", "\"scene\": \"" + std::string(1 << 20, 'x') + "\""),
       "a level is started in the GamePlay scene, not xxxxxxxx"},
      {"a frame sum that is no checksum", replaced(goodText, "\"sum\":\"", "\"sum\":\"g"), ".sum: expected 16 hexadecimal digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bad = scratch.file("bad.json");
    scratch.write("bad.json", c.text);
    ProgramResult r = snowfire({"--replay", bad}, scratch);
    EXPECT_EQ(r.status, 2);
    // Counts all lines, not just errors, so even an info line before the refusal fails the case.
    ASSERT_EQ(r.lines.size(), 1u) << "one line and nothing else";
    EXPECT_EQ(r.lines[0].rfind("error: replay " + bad + ": ", 0), 0u) << r.lines[0].substr(0, 300);
    EXPECT_NE(r.lines[0].find(c.says), std::string::npos) << r.lines[0].substr(0, 300);
    // The limit covers the prefix, the path and the message together; the scene name of 1 << 20
    // bytes passes only if it is cut short.
    EXPECT_LT(r.lines[0].size(), 400u) << "hostile input is quoted as an excerpt";
  }
}

// Reading /dev/zero never reaches an end, and opening a FIFO for reading normally blocks until a
// writer appears, so the kind of file has to be settled first. The messages are compared whole,
// since nothing from the file belongs in them.
TEST_F(HostileFiles, ASpecialOrOversizedFileIsRefusedWithoutReadingIt) {
  ASSERT_EQ(::mkfifo(scratch.file("fifo").c_str(), 0600), 0);
  sparseFile(scratch.file("huge.json"), RunRecord::kMaxFileBytes);
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {"/dev/zero", "not a regular file"},
      {scratch.file("fifo"), "not a regular file"},
      {scratch.path(), "not a regular file but a folder"},
      {scratch.file("huge.json"), "larger than " + std::to_string(RunRecord::kMaxFileBytes) + " bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ProgramResult r = snowfire({"--replay", c.path}, scratch);
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], "error: replay " + c.path + ": " + c.says);
  }
}

// Each case fills an empty content folder through make and adds its own arguments through extra,
// so one loop covers both the normal start and the separate reading of the gameplay scene that
// --level does.
TEST_F(HostileFiles, EachSceneIsOneShortErrorLineAndStatusTwo) {
  struct Case {
    const char* what;
    std::function<void(const TempDir& content)> make;
    std::vector<std::string> extra;
    std::string says;
  };
  const Case cases[] = {
      {"a FIFO as the first scene",
       [](const TempDir& content) {
         // mkfifo does not create parent folders, so scenes/ must exist first.
         std::filesystem::create_directories(content.file("scenes"));
         ::mkfifo(content.file("scenes/MainMenu.json").c_str(), 0600);
       },
       {},
       "/scenes/MainMenu.json: not a regular file"},
      {"a scene over the cap", [](const TempDir& content) {
         // An output stream does not create folders either; without this the big file would not be
         // made.
         std::filesystem::create_directories(content.file("scenes"));
         sparseFile(content.file("scenes/MainMenu.json"), kMaxSceneBytes);
       },
       {},
       "larger than " + std::to_string(kMaxSceneBytes) + " bytes"},
      {"--level on a gameplay scene nested 100 000 deep",
       [](const TempDir& content) { content.write("scenes/GamePlay.json", nestedObjects(100000)); },
       {"--level", "1"},
       "error: --level: scene GamePlay.json: containers nest deeper than 520 levels"},
      {"a scene name of 100 000 bytes", [](const TempDir& content) { content.write("scenes/MainMenu.json", "{}"); },
       {"--scene", std::string(100000, 's')},
       "error: scene ssssssss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir content, folder;
    c.make(content);
    std::vector<std::string> args = {"--headless", "--seconds", "1", "--content", content.path(), "--data-dir",
                                     folder.path()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ProgramResult r = snowfire(args, scratch);
    EXPECT_EQ(r.status, 2);
    // Counts error lines only, unlike the replay cases: a scene run may log other lines before it
    // stops.
    ASSERT_EQ(r.errors().size(), 1u);
    EXPECT_NE(r.errors()[0].find(c.says), std::string::npos) << r.errors()[0].substr(0, 300);
    EXPECT_LT(r.errors()[0].size(), 400u) << "hostile input is quoted as an excerpt";
  }
}

// The pair of options is refused as a bad command line, hence status 1 and not the 2 of a damaged
// file, even though the replay itself is good.
TEST_F(HostileFiles, AReplayNeverWritesAPlayersDataFolder) {
  TempDir player;
  const std::string save = R"({"car1":1,"privacy":1,"rateUs":1,"unlockedLevels":10})";
  player.write("settings.json", save);
  ProgramResult r = snowfire({"--replay", good(), "--data-dir", player.path()}, scratch);
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], "error: --replay plays on a data folder of its own: no --data-dir with it");
  EXPECT_EQ(player.read("settings.json"), save);
  // The folder must hold the one file it began with, so a temporary or moved-aside copy left
  // behind fails too.
  EXPECT_EQ(player.names(), std::vector<std::string>{"settings.json"});
}

TEST_F(HostileFiles, ALinkPlantedBesideTheRecordIsNeverWrittenThrough) {
  TempDir elsewhere;
  elsewhere.write("victim.txt", "keep me");
  std::string record = scratch.file("run.json");
  // The link has the name a plain "write to .part, then rename" scheme would open; opening it for
  // writing would follow the link and overwrite victim.txt.
  std::filesystem::create_symlink(elsewhere.file("victim.txt"), record + ".part");
  ProgramResult r = snowfire({"--headless", "--data-dir", data.path(), "--level", "1", "--seconds", "1", "--record", record},
                             scratch);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(elsewhere.read("victim.txt"), "keep me");
  RunRecord read;
  std::string error;
  EXPECT_TRUE(loadRunRecord(record, read, error)) << error;
  // One second is 60 frames, so the planted link neither stopped the recording nor cut it short.
  EXPECT_EQ(read.frames.size(), 60u);
}

}  // namespace
}  // namespace snow::test
