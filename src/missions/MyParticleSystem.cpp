#include "missions/MyParticleSystem.h"

#include <string>

#include "gameplay/DialogScript.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelManager.h"
#include "missions/SceneSwitch.h"
#include "platform/SceneObject.h"
#include "state/GameConstants.h"

namespace snow {

using missions::hide;
using missions::show;

namespace {

// Counts before the report at which the flames step down: the 26th report
// turns the fire medium, the 51st low, the 101st puts it out. Exact
// equality only, so a count that jumps past a threshold never triggers it.
constexpr int kMediumAt = 25;
constexpr float kLowAt = 50.0f;
constexpr float kOutAt = 100.0f;

}  // namespace

void MyParticleSystem::describe(TypeBuilder<MyParticleSystem>& t) {
  t.field("val", &MyParticleSystem::val)
      .field("fireHigh", &MyParticleSystem::fireHigh)
      .field("fireMedium", &MyParticleSystem::fireMedium)
      .field("fireLow", &MyParticleSystem::fireLow)
      .field("gpm", &MyParticleSystem::gpm);
  t.op("completeScene", &MyParticleSystem::completeScene)
      .op("returnToGame", &MyParticleSystem::returnToGame)
      .op("levelcomplete", &MyParticleSystem::levelcomplete);
  t.check([](const MyParticleSystem& f) -> std::string {
    if (!f.gpm) return "field gpm: a fire needs the gameplay manager";
    if (!f.gpm->dialogScript) return "gpm has no dialogScript to give the next objective";
    if (!f.gpm->lm) return "gpm has no lm (level loader) with the level's cut-scenes";
    if (!f.fireHigh || !f.fireMedium || !f.fireLow)
      return "fields fireHigh, fireMedium, fireLow: a fire needs all three flame objects";
    return {};
  });
}

void MyParticleSystem::onParticleCollision(SceneObject& /*other*/) {
  int before = GameConstants::hitCount;
  GameConstants::hitCount = before + 1;
  val = static_cast<float>(before);
  if (before == kMediumAt) {
    fireHigh->setActive(false);
    fireMedium->setActive(true);
  }
  if (val == kLowAt) {
    fireMedium->setActive(false);
    fireLow->setActive(true);
  }
  if (val == kOutAt) {
    fireLow->setActive(false);
    gpm->fadeIn(2.0f);
    // Under the fade, 0.5 s after it is fully black.
    invoke("completeScene", 2.5f);
  }
}

void MyParticleSystem::completeScene() {
  LevelManager& lm = *gpm->lm;
  switch (GameConstants::activeLevel) {
    case 1:  // the hut's fire is out: the injured are carried away
      closingStretcherScene(lm.level1StretcherScene);
      break;
    case 2:  // the crashed cars' fire is out
      closingStretcherScene(lm.level2StretcherScene);
      break;
    case 5:
      if (GameConstants::firstObjectiveCleared)  // the city shop: the end
        closingStretcherScene(lm.level5StretcherScene2);
      else  // the petrol pump: rescue, then on to the shop
        midLevelStretcherScene(lm.level5StretcherScene1);
      break;
    case 7:  // the car's fire is out: back to play to open it
      invoke("returnToGame", 4.0f);
      break;
    case 8:
      if (GameConstants::firstObjectiveCleared)  // the city shop: the end
        closingStretcherScene(lm.level8StretcherScene2);
      else  // the first fire: rescue, then on to the shop
        midLevelStretcherScene(lm.level8StretcherScene1);
      break;
    default:
      break;
  }
}

// The level's last fire is out: the robot steps aside for the rescue scene
// and the level ends 4 s later.
void MyParticleSystem::closingStretcherScene(SceneObject* scene) {
  hide(gpm->robot);
  hide(gpm->mainCanvas);
  show(scene);
  invoke("levelcomplete", 4.0f);
}

// A first fire is out: its rescue scene plays, then returnToGame brings the
// next objective 4 s later.
void MyParticleSystem::midLevelStretcherScene(SceneObject* scene) {
  show(scene);
  hide(gpm->mainCanvas);
  GameConstants::firstObjectiveCleared = true;
  invoke("returnToGame", 4.0f);
}

void MyParticleSystem::returnToGame() {
  LevelManager& lm = *gpm->lm;
  switch (GameConstants::activeLevel) {
    case 5:  // the dialog hides the heads-up display again while it is up
      show(lm.level5SecondObj);
      hide(lm.level5StretcherScene1);
      show(gpm->mainCanvas);
      gpm->dialogScript->showObjBox("Now extinguish the city shop");
      arrowsOnAndCountFromZero();
      break;
    case 7:  // no text: the car is the next target
      hide(lm.level7FirstObj);
      show(lm.level7SecondObj);
      show(gpm->mainCanvas);
      arrowsOnAndCountFromZero();
      break;
    case 8:  // the heads-up display is shown after the dialog, beside it
      show(lm.level8SecondObj1);
      hide(lm.level8StretcherScene1);
      gpm->dialogScript->showObjBox("Now extinguish the city shop");
      show(gpm->mainCanvas);
      arrowsOnAndCountFromZero();
      break;
    default:
      break;
  }
}

void MyParticleSystem::arrowsOnAndCountFromZero() {
  show(gpm->arrow);
  show(gpm->arrow2);
  GameConstants::hitCount = 0;  // the next fire starts counting from zero
}

void MyParticleSystem::levelcomplete() {
  show(gpm->mainCanvas);
  gpm->LevelComplete();
}

}  // namespace snow
