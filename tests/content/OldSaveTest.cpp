// A save written by an older build still means what it meant: the player's
// progress opens the same levels and the consent given is not asked again.
// tests/content/saves/eight-levels-d1ebef5.json is the settings.json that
// the build of commit d1ebef5 (eight levels then) wrote after its autoplay
// bot had completed all eight; it is committed as that build wrote it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/SettingsFile.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "unit/menus/RecordingAds.h"

namespace snow::test {
namespace {

const std::string kOldSave = std::string(SNOWFIRE_TEST_CONTENT_DIR) + "/../tests/content/saves/eight-levels-d1ebef5.json";

// The old file as this build's settings store reads it from a data folder.
std::map<std::string, int> readOldSave() {
  TempDir dir;
  std::filesystem::copy_file(kOldSave, dir.path() + "/" + SettingsFile::kFileName);
  Log log;
  log.setStderr(false);
  SettingsFile file(dir.path(), log);
  EXPECT_EQ(file.movedAsidePath(), "") << "the old save was taken for damage";
  for (const auto& line : log.lines()) EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
  return file.values();
}

TEST(OldSaveTest, TheSettingsStoreReadsEveryValueOfTheOldSave) {
  EXPECT_EQ(readOldSave(), (std::map<std::string, int>{{"privacy", 1}, {"unlockedLevels", 9}}));
}

TEST(OldSaveTest, TheOldProgressOpensTheLevelsItOpenedAndTheConsentIsNotAskedAgain) {
  RecordingAds ads;
  TestWorld w;
  w.settings().values = readOldSave();
  w.loadShipped("MainMenu");
  w.step();
  EXPECT_FALSE(w.at("/Canvas/PrivacyPanel").activeSelf()) << "the consent in the old save was not seen";
  EXPECT_EQ(w.settings().values.at("unlockedLevels"), 9) << "the main menu reset the old progress";

  w.loadShipped("LevelSelection");
  w.step();
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_FALSE(w.at("/Canvas/Level" + std::to_string(level) + "/Lock").activeSelf());
    EXPECT_TRUE(w.get<Button>("/Canvas/Level" + std::to_string(level)).interactable());
  }
}

}  // namespace
}  // namespace snow::test
