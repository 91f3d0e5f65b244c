// The shipped gameplay scene played through the real UI: every press goes
// through ImGui at a point of the screen, as a player's finger would, so
// what lies on top there is what takes it. Real Bullet physics runs the
// level. Skips when no window can be had.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "gameplay/GamePlayManager.h"
#include "physics/PhysicsBullet.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "render/WindowFixture.h"
#include "state/GameConstants.h"

namespace snow::test {
namespace {

// 720 lines: the result panels' buttons are at their scene size there (on a smaller
// window they grow to a thumb's size and close the gaps the taps below aim at).
constexpr int kW = 1280, kH = 720;

// Where the shipped scene puts things, in screen fractions.
constexpr Vec2 kPauseButton{0.05f, 0.06f};
constexpr Vec2 kDialogOk{0.5f, 0.58f};
constexpr Vec2 kPauseRestart{0.5f, 0.49f};  // the pause panel's restart button, between two of the complete panel's
constexpr Vec2 kCompleteNext{0.5f, 0.35f};
constexpr Vec2 kCompleteVehicles{0.345f, 0.62f};
constexpr Vec2 kUnlockGarage{0.42f, 0.56f};
constexpr Vec2 kCompleteMainMenuEdge{0.705f, 0.62f};  // the complete panel's, beside the garage offer
constexpr Vec2 kFailMainMenu{0.5f, 0.63f};
constexpr Vec2 kSteeringMode{0.92f, 0.39f};

class PlayPathWindow : public WindowFixture {
 protected:
  void SetUp() override {
    openWindowOrSkip(kW, kH);
    if (!ui) return;
    AdPlatform::install(&ads);
    ads.initialize(true);  // the player answered the privacy question
    physics.attach();
  }
  void TearDown() override {
    // The scene goes first: its gameplay manager takes its reward listener
    // off the ad platform, which this fixture holds.
    w.loadJson("Empty", R"({"objects": []})");
    AdPlatform::install(nullptr);
    closeWindow();
  }

  // The gameplay scene as the level selection leaves it for `level`.
  void begin(int level) {
    GameConstants::activeLevel = level;
    GameConstants::isRoboActive = false;
    w.settings().setInt(GameConstants::unlockedLevels, level);
    w.loadShipped("GamePlay");
    w.step();
  }
  GamePlayManager& gpm() { return w.get<GamePlayManager>("/GamePlayManager"); }
  bool shown(const std::string& path) {
    SceneObject* o = w.engine().findByPath(path);
    return o && o->activeInHierarchy();
  }
  double timeScale() { return w.engine().clock().timeScale(); }

  // One windowed frame: the game steps, then the windowed run's presenter
  // draws it with the pointer where the player's finger is.
  void frame(const Pointer& p) {
    w.step();
    presenter->present(w.engine(), p, {}, true);
  }
  // A tap at `at`: the finger comes down, then lifts; two frames after, so a
  // scene the tap asked for is loaded.
  void tap(Vec2 at) {
    Pointer p;
    p.inside = true;
    p.x = at.x * kW;
    p.y = at.y * kH;
    frame(p);
    p.down[0] = p.pressed[0] = true;
    frame(p);
    p.down[0] = p.pressed[0] = false;
    frame(p);
    p.inside = false;
    frame(p);
    frame(p);
  }
  // Past the intro, with the objective closed by its button: in play.
  void toPlay() {
    w.run(4.3);
    tap(kDialogOk);
    ASSERT_TRUE(shown("/MainCanvas/PauseBtn"));
  }

  TestAdPlatform ads;
  PhysicsBullet physics{w.engine()};
};

// In play, the pause button pauses and the resume button resumes. Once a
// result is up (complete on level 8, where the next button is hidden;
// failed; the leave question after a failure) the same taps reach nothing
// under it: the pause panel never opens, its restart button cannot be hit
// through the result, and the level stays frozen, so a completed level can
// no longer fail by its countdown.
TEST_F(PlayPathWindow, AResultTakesEveryTapMeantForWhatLiesUnderIt) {
  struct Case {
    const char* name;
    int level;
    bool complete;
    bool askToLeave;
    const char* result;
  };
  const Case cases[] = {{"complete", 8, true, false, "/LevelCompletePanel"},
                        {"failed", 3, false, false, "/LevelFailPanel"},
                        {"leave question", 3, false, true, "/ConfirmPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    begin(c.level);
    toPlay();
    tap(kPauseButton);
    ASSERT_TRUE(shown("/PausePanel"));
    EXPECT_EQ(timeScale(), 0.0);
    tap({0.5f, 0.39f});  // resume
    ASSERT_FALSE(shown("/PausePanel"));
    EXPECT_EQ(timeScale(), 1.0);

    if (c.complete)
      gpm().LevelComplete();
    else
      GameConstants::isLevelFail = true;  // as the countdown or a broken chain
    w.step();
    if (c.askToLeave) tap(kFailMainMenu);
    ASSERT_TRUE(shown(c.result));
    const int levelAfter = GameConstants::activeLevel;

    tap(kPauseButton);
    EXPECT_FALSE(shown("/PausePanel"));
    tap(kPauseRestart);
    EXPECT_EQ(w.engine().activeSceneName(), "GamePlay");
    EXPECT_EQ(GameConstants::activeLevel, levelAfter);
    EXPECT_EQ(timeScale(), 0.0);
    w.run(240.0);  // longer than any level's countdown
    EXPECT_TRUE(shown(c.result));
    if (c.complete) EXPECT_FALSE(shown("/LevelFailPanel"));
    EXPECT_EQ(timeScale(), 0.0);
  }
}

// Next on level 10's complete panel asks for level 11, which does not
// exist: the scene that loads sends the player on to the level selection at
// once instead of leaving an empty city with no way out.
TEST_F(PlayPathWindow, NextAfterTheLastLevelLeadsToTheLevelSelection) {
  begin(10);
  w.run(1.0);
  gpm().LevelComplete();
  w.step();
  ASSERT_TRUE(shown("/LevelCompletePanel/NextBtn"));
  tap(kCompleteNext);
  EXPECT_EQ(GameConstants::activeLevel, 11);
  EXPECT_EQ(w.engine().activeSceneName(), "LevelSelection");
  EXPECT_EQ(timeScale(), 1.0);
}

// The steering-mode button shows the mode its next press selects, from the
// level's first frame: wheel steering is on, so it shows the buttons; a tap
// selects them and the button then shows the wheel, and back.
TEST_F(PlayPathWindow, TheSteeringModeButtonShowsTheModeItsNextTapSelects) {
  VehicleControls::wheelSteering = true;
  begin(1);
  const Image& picture = w.get<Image>("/MainCanvas/CarControls/ChangeControlsBtn");
  EXPECT_EQ(picture.picture(), gpm().ButtonBtn);
  toPlay();
  EXPECT_TRUE(shown("/MainCanvas/CarControls/Wheel"));
  tap(kSteeringMode);
  EXPECT_FALSE(VehicleControls::wheelSteering);
  EXPECT_EQ(picture.picture(), gpm().steeringBtn);
  EXPECT_TRUE(shown("/MainCanvas/CarControls/SteerButtons/SteerLeft"));
  EXPECT_FALSE(shown("/MainCanvas/CarControls/Wheel"));
  tap(kSteeringMode);
  EXPECT_TRUE(VehicleControls::wheelSteering);
  EXPECT_EQ(picture.picture(), gpm().ButtonBtn);
  EXPECT_TRUE(shown("/MainCanvas/CarControls/Wheel"));
}

// The complete panel's vehicles button, then the garage button, open the
// character scene with the game running again: its turntable turns. While
// the garage offer is up, the complete panel's buttons round it take no tap.
TEST_F(PlayPathWindow, TheGarageFromTheCompletePanelRunsAtFullSpeed) {
  begin(2);
  toPlay();
  gpm().LevelComplete();
  w.step();
  ASSERT_EQ(timeScale(), 0.0);
  tap(kCompleteVehicles);
  ASSERT_TRUE(shown("/UnlockPanel"));
  tap(kCompleteMainMenuEdge);  // shows beside the offer, but takes no tap
  ASSERT_EQ(w.engine().activeSceneName(), "GamePlay");
  ASSERT_TRUE(shown("/UnlockPanel"));
  tap(kUnlockGarage);
  ASSERT_EQ(w.engine().activeSceneName(), "CharacterSelection");
  EXPECT_EQ(timeScale(), 1.0);
  const float before = w.at("/Stage").eulerAngles().y;
  w.run(1.0);
  EXPECT_GT(std::fabs(w.at("/Stage").eulerAngles().y - before), 1.0f);
}

}  // namespace
}  // namespace snow::test
