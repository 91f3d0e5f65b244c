#include "gameplay/LevelManager.h"

#include <string>

#include "gameplay/DialogScript.h"
#include "gameplay/GamePlayManager.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

namespace {

// Levels 1 to 8 play an intro: the screen darkens from 3 s and the switch to
// play comes at 4.2 s, under the fade (black at 4.5 s, clear from 5 s).
constexpr float kFadeAt = 3.0f;
constexpr float kStartAt = 4.2f;
constexpr float kFadeSeconds = 1.5f;

void activate(SceneObject* o, bool active) {
  if (o) o->setActive(active);
}

}  // namespace

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
  t.field("gpm", &LevelManager::gpm)
      .field("level", &LevelManager::level)
      .field("testMode", &LevelManager::testMode)
      .field("levels", &LevelManager::levels)
      .field("startingPoints", &LevelManager::startingPoints)
      .field("level1StretcherScene", &LevelManager::level1StretcherScene)
      .field("level2StretcherScene", &LevelManager::level2StretcherScene)
      .field("level2cutScene", &LevelManager::level2cutScene)
      .field("level3StretcherScene", &LevelManager::level3StretcherScene)
      .field("level3Building", &LevelManager::level3Building)
      .field("level3Stones", &LevelManager::level3Stones)
      .field("level4StretcherScene", &LevelManager::level4StretcherScene)
      .field("level4Building", &LevelManager::level4Building)
      .field("level4Stones", &LevelManager::level4Stones)
      .field("level5StretcherScene1", &LevelManager::level5StretcherScene1)
      .field("level5StretcherScene2", &LevelManager::level5StretcherScene2)
      .field("level5SecondObj", &LevelManager::level5SecondObj)
      .field("level5cutScene", &LevelManager::level5cutScene)
      .field("level6StretcherScene1", &LevelManager::level6StretcherScene1)
      .field("level6Building", &LevelManager::level6Building)
      .field("level6Building1", &LevelManager::level6Building1)
      .field("level6Stones", &LevelManager::level6Stones)
      .field("level6Stones1", &LevelManager::level6Stones1)
      .field("level6StretcherScene2", &LevelManager::level6StretcherScene2)
      .field("level6SecondObj", &LevelManager::level6SecondObj)
      .field("level7StretcherScene1", &LevelManager::level7StretcherScene1)
      .field("level7StretcherScene2", &LevelManager::level7StretcherScene2)
      .field("level7SecondObj", &LevelManager::level7SecondObj)
      .field("level7FirstObj", &LevelManager::level7FirstObj)
      .field("level7Building", &LevelManager::level7Building)
      .field("level7cutScene", &LevelManager::level7cutScene)
      .field("level8StretcherScene1", &LevelManager::level8StretcherScene1)
      .field("level8StretcherScene2", &LevelManager::level8StretcherScene2)
      .field("level8StretcherScene3", &LevelManager::level8StretcherScene3)
      .field("level8SecondObj1", &LevelManager::level8SecondObj1)
      .field("level8SecondObj2", &LevelManager::level8SecondObj2)
      .field("level8cutScene", &LevelManager::level8cutScene);
  t.op("loadLevel", &LevelManager::loadLevel)
      .op("startFade", &LevelManager::startFade)
      .op("startGame", &LevelManager::startGame);
}

// Creation comes before any start of the scene, so every behaviour's start
// sees the test level.
void LevelManager::onCreate() {
  if (testMode) GameConstants::activeLevel = level;
}

void LevelManager::start() { loadLevel(); }

void LevelManager::loadLevel() {
  int l = GameConstants::activeLevel;
  if (l < 1 || l > 10) {
    // No such level (11 after the next button of level 10): the scene would
    // be an empty city with no display and no way out, so the player goes
    // back to choose one.
    world().log().info("no level " + std::to_string(l) + ": back to the level selection");
    world().scenes().loadScene("LevelSelection");
    return;
  }
  SceneObject* root = element(levels, "levels", l);
  if (!root) return;
  root->setActive(true);
  if (l <= 8) {
    invoke("startFade", kFadeAt);
    invoke("startGame", kStartAt);
  } else {
    // Levels 9 and 10 have no intro: the truck stands at the start at once,
    // and it is the form in play. Left as the last level left it, the flag
    // could say "robot", and the first transformation would then put the
    // truck where the (hidden) robot stood instead of turning it into the
    // robot.
    placePlayer(l);
    GameConstants::isRoboActive = true;
  }
}

void LevelManager::startFade() {
  if (gpm) gpm->fadeIn(kFadeSeconds);
}

void LevelManager::startGame() {
  int l = GameConstants::activeLevel;
  if (l < 1 || l > 8) return;
  activate(element(levels, "levels", l), true);
  switch (l) {
    case 2: activate(level2cutScene, false); break;
    case 5: activate(level5cutScene, false); break;
    case 7: activate(level7cutScene, false); break;
    case 8: activate(level8cutScene, false); break;
    default: break;
  }
  if (gpm) {
    // The heads-up display stays hidden while the objective dialog is up.
    activate(gpm->mainCanvas, false);
    if (gpm->dialogScript) gpm->dialogScript->object().setActive(true);
    activate(gpm->player, true);
    activate(gpm->mainCam, true);
    activate(gpm->carControls, true);
  }
  GameConstants::isRoboActive = true;  // truck form in play
  placePlayer(l);
}

void LevelManager::placePlayer(int l) {
  SceneObject* start = element(startingPoints, "startingPoints", l);
  if (!start || !gpm || !gpm->player) return;
  gpm->player->setPosition(start->position());
  gpm->player->setRotation(start->rotation());
}

SceneObject* LevelManager::element(const std::vector<SceneObject*>& list, const char* field, int l) {
  // A short array is a scene fault: say which element is missing rather
  // than read past the end.
  if (l < 1 || static_cast<size_t>(l) > list.size() || !list[l - 1]) {
    world().log().error("LevelManager on " + object().path() + ": " + field + " has no element " +
                        std::to_string(l - 1) + " for level " + std::to_string(l));
    return nullptr;
  }
  return list[l - 1];
}

}  // namespace snow
