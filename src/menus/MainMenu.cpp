/*
 * Routes the menu's buttons and the back key to scenes, links and the exit screen. The three scene
 * buttons share navigate and the three link buttons share openLink, so the click sound and the
 * order of steps are the same within each group. start prepares the time scale and the level count
 * that the other menus rely on.
 */
#include "menus/MainMenu.h"

#include "ads/QelvoAdHandler.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/System.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

void MainMenu::describe(TypeBuilder<MainMenu>& t) {
  t.field("btnSound", &MainMenu::btnSound).field("exitPanel", &MainMenu::exitPanel);
  t.op("toggleExitScreen", &MainMenu::toggleExitScreen)
      .op("toCharacterSelection", &MainMenu::toCharacterSelection)
      .op("toLevelSelection", &MainMenu::toLevelSelection)
      .op("toVehicleSelection", &MainMenu::toVehicleSelection)
      .op("RateUs", &MainMenu::RateUs)
      .op("Marketing", &MainMenu::Marketing)
      .op("MoreApps", &MainMenu::MoreApps)
      .op("YesExit", &MainMenu::YesExit)
      .op("NoResumePlay", &MainMenu::NoResumePlay);
}

void MainMenu::start() {
  // A level's result panel may have left the game frozen.
  world().clock().setTimeScale(1.0);
  // No flush: the default reaches the disk with the next flush of anyone.
  if (!world().settings().hasKey(GameConstants::unlockedLevels))
    world().settings().setInt(GameConstants::unlockedLevels, 1);
}

void MainMenu::update() {
  // Despite its name, policyPanelOn is true when the privacy panel is out of the way:
  // PrivacyPolicy sets it on acceptance and when the panel is toggled off, and clears it when the
  // panel is toggled on. Until it is true, the back key does nothing here.
  if (world().input().backReleased() && GameConstants::policyPanelOn) {
    QelvoAdHandler::showExitInterstitial();
    toggleExitScreen(true);
  }
}

// update opens the exit screen, NoResumePlay closes it and YesExit quits from it.
void MainMenu::toggleExitScreen(bool val) {
  if (exitPanel) exitPanel->setActive(val);
}

void MainMenu::click() {
  if (btnSound) btnSound->play();
}

// Sound, interstitial, then the load: the load does not wait for the ad.
void MainMenu::navigate(const char* scene) {
  click();
  QelvoAdHandler::showPlayButtonInterstitial();
  world().scenes().loadScene(scene);
}

void MainMenu::toCharacterSelection() { navigate("CharacterSelection"); }
void MainMenu::toLevelSelection() { navigate("LevelSelection"); }
void MainMenu::toVehicleSelection() { navigate("VehicleSelection"); }

// Unlike navigate, this shows no interstitial before leaving for the link.
void MainMenu::openLink(const std::string& address) {
  click();
  world().system().openUrl(address);
}

void MainMenu::RateUs() { openLink(GameConstants::rateUsLink); }
void MainMenu::Marketing() { openLink(GameConstants::marketingLink); }
void MainMenu::MoreApps() { openLink(GameConstants::moreAppsLink); }

void MainMenu::YesExit() { world().system().quit(); }

void MainMenu::NoResumePlay() { toggleExitScreen(false); }

}  // namespace snow
