// The gameplay scene's hub: level ending, pause and resume, restarts and
// exits, the rate prompt, the screen fades, the rewarded video that skips a
// level, and the truck/robot switch with the water jet, steering mode and
// siren. Depends on platform/ services, GameConstants and the ad facade.
//
// Progress is raised at most once per level run (one load of the scene): a
// second LevelComplete, or a rewarded skip after a completion, must not
// unlock a level the player never played.
#include "gameplay/GamePlayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/AdPlatform.h"
#include "ads/QelvoAdHandler.h"
#include "gameplay/DialogScript.h"
#include "gameplay/LevelManager.h"
#include "gameplay/Timer.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NativeAdView.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/System.h"
#include "platform/Tween.h"
#include "platform/Ui.h"
#include "platform/VehicleControls.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

namespace {

constexpr float kMusicVolume = 0.3f;         // the menus' music, under the level
constexpr float kFadeBackDelay = 2.0f;       // fadeIn schedules fadeOut after this
constexpr double kFadeOutSeconds = 0.8;
constexpr float kTransformFade = 1.5f;       // black 1.5 s after the press
constexpr float kTransformSwitchDelay = 1.3f;  // the switch, with the screen nearly black
const char* const kNoReward = "No Reward At the Moment";

void setActive(SceneObject* o, bool active) {
  if (o) o->setActive(active);
}

void play(AudioSource* s) {
  if (s) s->play();
}

void setListener(AudioListener* l, bool enabled) {
  if (l) l->setEnabled(enabled);
}

Animator* animatorOf(SceneObject* o) { return o ? o->getComponent<Animator>() : nullptr; }

// The robot's inverse-kinematics behaviour, found by its registered name.
void setIK(SceneObject* robot, bool enabled) {
  if (!robot) return;
  if (Component* ik = robot->findComponent("IKHandling")) ik->setEnabled(enabled);
}

}  // namespace

void GamePlayManager::describe(TypeBuilder<GamePlayManager>& t) {
  using G = GamePlayManager;
  t.field("player", &G::player)
      .field("robot", &G::robot)
      .field("robotShower", &G::robotShower)
      .field("mainCam", &G::mainCam)
      .field("roboCam", &G::roboCam)
      .field("mainCanvas", &G::mainCanvas)
      .field("carControls", &G::carControls)
      .field("roboControls", &G::roboControls)
      .field("pausePanel", &G::pausePanel)
      .field("levelFailPanel", &G::levelFailPanel)
      .field("levelCompletePanel", &G::levelCompletePanel)
      .field("confirmPanel", &G::confirmPanel)
      .field("rateUsPanel", &G::rateUsPanel)
      .field("unlockPanel", &G::unlockPanel)
      .field("lm", &G::lm)
      .field("time", &G::time)
      .field("dialogScript", &G::dialogScript)
      .field("rewardText", &G::rewardText)
      .field("nextBtn", &G::nextBtn)
      .field("arrow", &G::arrow)
      .field("arrow2", &G::arrow2)
      .field("radialProgressBar", &G::radialProgressBar)
      .field("loadingBar", &G::loadingBar)
      .field("siren", &G::siren)
      .field("changeControlsBtn", &G::changeControlsBtn)
      .field("steeringBtn", &G::steeringBtn)
      .field("ButtonBtn", &G::ButtonBtn)
      .field("tiltBtn", &G::tiltBtn)
      .field("BtnSound", &G::BtnSound)
      .field("crashSound", &G::crashSound)
      .field("listener", &G::listener)
      .field("oneTimeCheck", &G::oneTimeCheck)
      .field("sirenCheck", &G::sirenCheck)
      .field("steeringCheck", &G::steeringCheck)
      .field("nativeAd", &G::nativeAd)
      .field("failReason", &G::failReason)
      .field("resultTime", &G::resultTime)
      .field("successSound", &G::successSound)
      .field("failSound", &G::failSound);
  t.op("LevelComplete", &G::LevelComplete)
      .op("GameOver", &G::GameOver)
      .op("nextLevel", &G::nextLevel)
      .op("fadeIn", &G::fadeIn)
      .op("fadeOut", &G::fadeOut)
      .op("pauseGame", &G::pauseGame)
      .op("resumeGame", &G::resumeGame)
      .op("restartGame", &G::restartGame)
      .op("restartGameWithAd", &G::restartGameWithAd)
      .op("toMainMenu", &G::toMainMenu)
      .op("toMainMenuWithAd", &G::toMainMenuWithAd)
      .op("gotoLevelSelection", &G::gotoLevelSelection)
      .op("toVehicleSelection", &G::toVehicleSelection)
      .op("toggleRatePanel", &G::toggleRatePanel)
      .op("RateUs", &G::RateUs)
      .op("toggleConfirmPanel", &G::toggleConfirmPanel)
      .op("toggleUnlockPanel", &G::toggleUnlockPanel)
      .op("toggleComplatePanel", &G::toggleComplatePanel)
      .op("showMediatedRewardedAd", &G::showMediatedRewardedAd)
      .op("loadRewardedVideo", &G::loadRewardedVideo)
      .op("loadRewardListener", &G::loadRewardListener)
      .op("testReward", &G::testReward)
      .op("logGameTime", &G::logGameTime)
      .op("startTransforming", &G::startTransforming)
      .op("toggleTransformer", &G::toggleTransformer)
      .op("showerActive", &G::showerActive)
      .op("showerNotActive", &G::showerNotActive)
      .op("changeControls", &G::changeControls)
      .op("toggleSiren", &G::toggleSiren);
}

GamePlayManager::~GamePlayManager() {
  // A video finished after this scene is gone must not reach this manager.
  if (rewardPlatform_ && rewardHandle_ >= 0) rewardPlatform_->removeRewardedVideoCompletedHandler(rewardHandle_);
}

// ------------------------------------------------------------ lifecycle --

void GamePlayManager::onCreate() {
  // The menus' music player outlives the scene load; no player, no change.
  if (SceneObject* music = world().findWithTag("Music"))
    if (auto* source = music->getComponent<AudioSource>()) source->setVolume(kMusicVolume);
}

void GamePlayManager::start() {
  GameConstants::isLevelComplete = false;
  GameConstants::isLevelFail = false;
  GameConstants::firstObjectiveCleared = false;
  GameConstants::secondObjectiveCleared = false;
  GameConstants::hitCount = 0;
  // Level 8 is the last one with a next level on the complete panel.
  if (GameConstants::activeLevel == 8) setActive(nextBtn, false);
  loadRewardedVideo();
  setScale(1.0);
  // The settings screen may have chosen the arrow buttons or tilt: the mode
  // button then starts where its cycle has them, its picture showing the
  // mode its next press selects.
  if (!VehicleControls::wheelSteering && !steeringCheck) {
    steeringCheck = true;
    const bool tilt = VehicleControls::tiltAvailable && !tiltBtn.empty();
    if (Image* image = changeControlsBtn ? changeControlsBtn->getComponent<Image>() : nullptr)
      image->setPicture(VehicleControls::tiltSteering || !tilt ? steeringBtn : tiltBtn);
  }
}

void GamePlayManager::update() {
  holdClockUnderAd();
  // The timer or a broken chain raised the flag: end the level once.
  if (GameConstants::isLevelFail && !oneTimeCheck) {
    oneTimeCheck = true;
    failLevel(time && time->timeLeft <= 1.0f ? FailCause::TimeUp : FailCause::BrokenChain);
  }
}

void GamePlayManager::holdClockUnderAd() {
  const bool covered = AdPlatform::instance().coversGame();
  Clock& clock = world().clock();
  if (covered && !adHolds_) {
    adHolds_ = true;
    scaleUnderAd_ = clock.timeScale();
    clock.setTimeScale(0.0);
  } else if (!covered && adHolds_) {
    adHolds_ = false;
    clock.setTimeScale(scaleUnderAd_);
  }
}

void GamePlayManager::onDisable() {
  if (!adHolds_) return;
  adHolds_ = false;
  world().clock().setTimeScale(scaleUnderAd_);
}

void GamePlayManager::setScale(double scale) {
  // Under an ad the new scale waits for the ad to close.
  if (adHolds_)
    scaleUnderAd_ = scale;
  else
    world().clock().setTimeScale(scale);
}

void GamePlayManager::onApplicationQuit() {
  logGameTime();
  world().settings().flush();
}

// --------------------------------------------------------- level ending --

void GamePlayManager::LevelComplete() {
  setListener(listener, false);
  setActive(levelCompletePanel, true);
  // Before nextLevel: the time belongs to the level just played.
  if (!GameConstants::isLevelComplete) {
    showResultTime();
    play(successSound);
  }
  GameConstants::isLevelComplete = true;
  nextLevel();
  toggleRatePanel(true);
  QelvoAdHandler::showSuccessInterstitial();
  QelvoAdHandler::showBanner();
  if (nativeAd) {
    if (auto* view = nativeAd->getComponent<NativeAdView>()) view->setEnabled(true);
    AdPlatform::instance().showNativeAd(*nativeAd, QelvoAdHandler::kNativePlacement);
  }
  setScale(0.0);
}

const char* GamePlayManager::failLine(FailCause cause) {
  switch (cause) {
    case FailCause::TimeUp:
      return "Time is up! Follow the arrows and keep moving.";
    case FailCause::RoadBlock:
      return "You hit a road block! Steer round the barriers.";
    case FailCause::Hazard:
      return "The truck went over the icy edge! Keep to the road.";
    case FailCause::BrokenChain:
      return "A gas cylinder broke loose! Keep clear of the cylinders.";
    case FailCause::TruckLost:
      return "The truck was lost! Keep it on the road.";
    case FailCause::Unknown:
      break;
  }
  return "The mission failed. Try again!";
}

void GamePlayManager::failLevel(FailCause cause) {
  failCause_ = cause;
  GameOver();
}

void GamePlayManager::showResultTime() {
  if (!time || !resultTime) return;
  const int level = GameConstants::activeLevel;
  const int taken = static_cast<int>(std::lround(std::max(0.0f, time->timeGiven - time->timeLeft)));
  SettingsStore& settings = world().settings();
  const int best = settings.getInt(GameConstants::bestTime(level), 0);
  const bool record = best <= 0 || taken < best;
  if (record) {
    settings.setInt(GameConstants::bestTime(level), taken);
    settings.flush();
  }
  auto clock = [](int s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return std::string(buf);
  };
  resultTime->setText("Time " + clock(taken) + (record ? "   New best time!" : "   Best " + clock(best)));
}

void GamePlayManager::GameOver() {
  if (failReason) failReason->setText(failLine(failCause_));
  setListener(listener, false);
  play(failSound);
  QelvoAdHandler::showFailureInterstitial();
  QelvoAdHandler::showBanner();
  setActive(levelFailPanel, true);
  if (nativeAd) {
    if (auto* view = nativeAd->getComponent<NativeAdView>()) view->setEnabled(true);
    AdPlatform::instance().showNativeAd(*nativeAd, QelvoAdHandler::kNativePlacement);
  }
  setScale(0.0);
}

void GamePlayManager::nextLevel() {
  // Once per level run: a second success end, or a rewarded skip after a
  // completion, leaves activeLevel and the stored progress as they are.
  if (progressAdvanced_) return;
  progressAdvanced_ = true;
  SettingsStore& settings = world().settings();
  if (GameConstants::activeLevel >= settings.getInt(GameConstants::unlockedLevels, 0)) {
    GameConstants::activeLevel += 1;
    settings.setInt(GameConstants::unlockedLevels, GameConstants::activeLevel);
    settings.flush();
  } else {
    GameConstants::activeLevel += 1;
  }
}

// ---------------------------------------------------------------- fades --

void GamePlayManager::fadeIn(float seconds) {
  world().fade().tweenTo(1.0f, seconds);
  invoke("fadeOut", kFadeBackDelay);
}

void GamePlayManager::fadeOut() { world().fade().tweenTo(0.0f, kFadeOutSeconds); }

// ------------------------------------------------ pause, restart, leave --

bool GamePlayManager::resultShown() const {
  for (SceneObject* p : {levelCompletePanel, levelFailPanel, confirmPanel})
    if (p && p->activeInHierarchy()) return true;
  return false;
}

void GamePlayManager::pauseGame() {
  // A finished level stays frozen under its result: pausing (and resuming)
  // would hand it back its clock.
  if (resultShown()) return;
  setListener(listener, false);
  play(BtnSound);
  setScale(0.0);
  setActive(pausePanel, true);
  QelvoAdHandler::showBanner();
}

void GamePlayManager::resumeGame() {
  if (resultShown()) return;
  setListener(listener, true);
  play(BtnSound);
  setScale(1.0);
  setActive(pausePanel, false);
  QelvoAdHandler::hideBanner();
}

void GamePlayManager::restartGame() {
  play(BtnSound);
  setScale(1.0);
  // Undo the completion's advance so the same level is played again.
  if (GameConstants::isLevelComplete) GameConstants::activeLevel -= 1;
  world().scenes().loadScene(world().scenes().activeSceneName());
}

void GamePlayManager::restartGameWithAd() {
  play(BtnSound);
  setScale(1.0);
  QelvoAdHandler::showPauseRestartInterstitial();
  // activeLevel stays: after a completion this plays the next level.
  world().scenes().loadScene(world().scenes().activeSceneName());
}

void GamePlayManager::toMainMenu() {
  play(BtnSound);
  setScale(1.0);
  world().scenes().loadScene("MainMenu");
}

void GamePlayManager::toMainMenuWithAd() {
  play(BtnSound);
  QelvoAdHandler::showPauseMenuInterstitial();
  QelvoAdHandler::showBanner();
  setScale(1.0);
  world().scenes().loadScene("MainMenu");
}

void GamePlayManager::gotoLevelSelection() {
  play(BtnSound);
  // The level selection sets the time scale back to 1 itself.
  world().scenes().loadScene("LevelSelection");
}

void GamePlayManager::toVehicleSelection() { world().scenes().loadScene("CharacterSelection"); }

// --------------------------------------------------------------- panels --

void GamePlayManager::toggleRatePanel(bool val) {
  if (!val) {
    setActive(rateUsPanel, false);
    return;
  }
  // Every third completion of the application run, until the player rated.
  if (GameConstants::rateUsCount == 2) {
    if (world().settings().getInt(GameConstants::rateUs, 0) != 1) setActive(rateUsPanel, true);
    GameConstants::rateUsCount = 0;
  } else {
    GameConstants::rateUsCount += 1;
  }
}

void GamePlayManager::RateUs() {
  play(BtnSound);
  world().system().openUrl(GameConstants::rateUsLink);
  world().settings().setInt(GameConstants::rateUs, 1);
  world().settings().flush();
  toggleRatePanel(false);
}

void GamePlayManager::toggleConfirmPanel(bool val) {
  if (val) {
    setActive(levelFailPanel, false);
    setActive(confirmPanel, true);
  } else {
    setActive(confirmPanel, false);
    setActive(levelFailPanel, true);
  }
}

void GamePlayManager::toggleUnlockPanel(bool val) { setActive(unlockPanel, val); }

void GamePlayManager::toggleComplatePanel(bool val) {
  if (val) {
    setActive(levelCompletePanel, true);
  } else {
    setScale(1.0);
    setActive(levelCompletePanel, false);
  }
}

// ----------------------------------------------------- rewarded video --

void GamePlayManager::showMediatedRewardedAd() {
  if (AdPlatform::instance().isRewardedVideoAvailable(QelvoAdHandler::kRewardedPlacement)) {
    QelvoAdHandler::showMediatedRewardedVideo();
  } else if (rewardText) {
    rewardText->setText(kNoReward);
  }
  loadRewardedVideo();
}

void GamePlayManager::loadRewardedVideo() {
  QelvoAdHandler::loadMediatedRewardedVideo();
  QelvoAdHandler::hideBanner();
  // At once, not after a delay: a level that ends in its first seconds
  // freezes scaled time, and a delayed registration would never come, so a
  // video watched from the fail panel would reward nothing.
  loadRewardListener();
}

void GamePlayManager::loadRewardListener() {
  // One registration per manager: a video watched once skips one level.
  if (rewardHandle_ >= 0) return;
  rewardPlatform_ = &AdPlatform::instance();
  rewardHandle_ = rewardPlatform_->addRewardedVideoCompletedHandler([this] { testReward(); });
}

void GamePlayManager::testReward() {
  nextLevel();
  gotoLevelSelection();
}

void GamePlayManager::logGameTime() {
  // General numeric format at single precision (7 significant digits, the
  // precision of a float game clock): "min: 0.5", "min: 12.34567", "min: 1e-05".
  // More digits would only show the rounding of many 1/60 s steps.
  double minutes = world().clock().time() / 60.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", minutes);
  world().log().info(std::string("min: ") + buf);
}

// -------------------------------------------------------- vehicle modes --

void GamePlayManager::startTransforming() {
  fadeIn(kTransformFade);
  if (!GameConstants::isRoboActive)
    if (Animator* anim = animatorOf(robot)) anim->setBool("boa", true);
  // Also takes the transform button away until the switch is done.
  setActive(mainCanvas, false);
  invoke("toggleTransformer", kTransformSwitchDelay);
}

void GamePlayManager::toggleTransformer() {
  setActive(mainCanvas, true);
  if (GameConstants::isRoboActive) {
    // Truck -> robot: the robot stands upright where the truck was.
    if (robot && player) {
      robot->setPosition(player->position());
      robot->setRotation(math::identity());
    }
    setActive(player, false);
    setActive(mainCam, false);
    setActive(carControls, false);
    setActive(robot, true);
    setActive(roboCam, true);
    setActive(roboControls, true);
    GameConstants::isRoboActive = false;
  } else {
    // Robot -> truck: the truck takes the robot's place and heading.
    if (robot && player) {
      player->setPosition(robot->position());
      player->setRotation(robot->rotation());
    }
    setActive(player, true);
    setActive(mainCam, true);
    setActive(carControls, true);
    setActive(robot, false);
    setActive(roboCam, false);
    setActive(roboControls, false);
    GameConstants::isRoboActive = true;
  }
}

void GamePlayManager::showerActive() {
  if (Animator* anim = animatorOf(robot)) anim->setBool("isShowering", true);
  setActive(robotShower, true);
  setIK(robot, true);
}

void GamePlayManager::showerNotActive() {
  if (Animator* anim = animatorOf(robot)) anim->setBool("isShowering", false);
  setIK(robot, false);
  setActive(robotShower, false);
}

void GamePlayManager::changeControls() {
  // The picture shows the mode the next press selects. Where the phone
  // reports its tilt, tilt steering comes after the buttons: wheel, buttons,
  // tilt, wheel.
  Image* image = changeControlsBtn ? changeControlsBtn->getComponent<Image>() : nullptr;
  const bool tilt = VehicleControls::tiltAvailable && !tiltBtn.empty();
  if (VehicleControls::tiltSteering) {
    VehicleControls::tiltSteering = false;
    VehicleControls::wheelSteering = true;
    steeringCheck = false;
    if (image) image->setPicture(ButtonBtn);
  } else if (steeringCheck && tilt) {
    VehicleControls::tiltSteering = true;
    VehicleControls::wheelSteering = false;
    if (image) image->setPicture(steeringBtn);
  } else if (steeringCheck) {
    VehicleControls::wheelSteering = true;
    steeringCheck = false;
    if (image) image->setPicture(ButtonBtn);
  } else {
    VehicleControls::wheelSteering = false;
    steeringCheck = true;
    if (image) image->setPicture(tilt ? tiltBtn : steeringBtn);
  }
}

void GamePlayManager::toggleSiren() {
  if (sirenCheck) {
    setActive(siren, true);
    sirenCheck = false;
  } else {
    setActive(siren, false);
    sirenCheck = true;
  }
}

}  // namespace snow
