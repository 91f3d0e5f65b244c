// The window going to the background: during play the level opens its own
// pause panel and stays paused; in a menu, or on a result panel, nothing
// changes.
#include <gtest/gtest.h>

#include "ads/TestAdPlatform.h"
#include "game/FocusPause.h"
#include "physics/PhysicsBullet.h"
#include "platform/Ui.h"
#include "state/GameConstants.h"
#include "support/TestWorld.h"

namespace snow::test {
namespace {

struct SceneRun {
  explicit SceneRun(const char* scene) {
    AdPlatform::install(&ads);
    GameConstants::activeLevel = 1;
    GameConstants::isRoboActive = false;
    physics.attach();
    w.loadShipped(scene);
    w.step(30);
  }
  ~SceneRun() { AdPlatform::install(nullptr); }
  double timeScale() { return w.engine().clock().timeScale(); }
  TestAdPlatform ads;  // outlives the scene, whose manager unregisters from it
  TestWorld w;
  PhysicsBullet physics{w.engine()};
};

TEST(FocusPause, InPlayTheGamesOwnPausePanelOpensAndStaysUntilResumed) {
  SceneRun r("GamePlay");
  r.w.step(6 * 60);  // past the intro: the truck is in play
  ASSERT_GT(r.timeScale(), 0.0);
  EXPECT_TRUE(pauseForBackground(r.w.engine()));
  EXPECT_TRUE(r.w.at("/PausePanel").activeInHierarchy());
  EXPECT_EQ(r.timeScale(), 0.0);
  // Coming back does not resume; a second focus loss does not stack.
  r.w.step(60);
  EXPECT_FALSE(pauseForBackground(r.w.engine()));
  EXPECT_TRUE(r.w.at("/PausePanel").activeInHierarchy());
  EXPECT_EQ(r.timeScale(), 0.0);
  ASSERT_TRUE(r.w.get<Button>("/PausePanel/ResumeBtn").click());
  EXPECT_EQ(r.timeScale(), 1.0);
}

TEST(FocusPause, DuringTheIntroToo) {
  SceneRun r("GamePlay");
  EXPECT_TRUE(pauseForBackground(r.w.engine()));
  EXPECT_TRUE(r.w.at("/PausePanel").activeInHierarchy());
}

TEST(FocusPause, MenusAndResultPanelsAreLeftAlone) {
  for (const char* scene : {"MainMenu", "LevelSelection", "CharacterSelection", "VehicleSelection"}) {
    SCOPED_TRACE(scene);
    SceneRun r(scene);
    double before = r.timeScale();
    EXPECT_FALSE(pauseForBackground(r.w.engine()));
    EXPECT_EQ(r.timeScale(), before);
  }
  SceneRun r("GamePlay");
  r.w.step(6 * 60);
  GameConstants::isLevelFail = true;  // the countdown ran out
  r.w.step(2);
  ASSERT_TRUE(r.w.at("/LevelFailPanel").activeInHierarchy());
  EXPECT_FALSE(pauseForBackground(r.w.engine()));
  EXPECT_FALSE(r.w.at("/PausePanel").activeInHierarchy());
}

}  // namespace
}  // namespace snow::test
