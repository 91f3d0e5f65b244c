// Placeholder for the gameplay manager until its full implementation lands
// from the core branch (that file replaces this one whole): the references,
// the screen fades the level loader and the transformation use, and empty
// lifecycle hooks. Level endings, pause, ads and vehicle modes are not here.
#include "gameplay/GamePlayManager.h"

#include "gameplay/DialogScript.h"
#include "gameplay/LevelManager.h"
#include "gameplay/Timer.h"
#include "platform/Audio.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace snow {

void GamePlayManager::describe(TypeBuilder<GamePlayManager>& t) {
  t.field("player", &GamePlayManager::player)
      .field("robot", &GamePlayManager::robot)
      .field("robotShower", &GamePlayManager::robotShower)
      .field("mainCam", &GamePlayManager::mainCam)
      .field("roboCam", &GamePlayManager::roboCam)
      .field("mainCanvas", &GamePlayManager::mainCanvas)
      .field("carControls", &GamePlayManager::carControls)
      .field("roboControls", &GamePlayManager::roboControls)
      .field("lm", &GamePlayManager::lm)
      .field("time", &GamePlayManager::time)
      .field("dialogScript", &GamePlayManager::dialogScript);
  t.op("fadeIn", &GamePlayManager::fadeIn).op("fadeOut", &GamePlayManager::fadeOut);
}

GamePlayManager::~GamePlayManager() = default;

void GamePlayManager::fadeIn(float seconds) {
  world().fade().ensure();
  world().fade().tweenTo(1.0f, seconds);
  invoke("fadeOut", 2.0f);
}

void GamePlayManager::fadeOut() {
  world().fade().ensure();
  world().fade().tweenTo(0.0f, 0.8f);
}

void GamePlayManager::onCreate() {}
void GamePlayManager::start() {}
void GamePlayManager::update() {}
void GamePlayManager::onApplicationQuit() {}

}  // namespace snow
