/*
 * Opens as many levels as the stored count allows and takes the chosen one into play. start sets
 * the locks and buttons; selectLevel then records GameConstants::activeLevel and brings up the
 * select control, and toGamePlay shows the loading screen, schedules the scene load and asks for a
 * native ad. showLockedLevel puts up a note instead, which goes after a delay or at the next
 * selection.
 */
#include "menus/LevelSelection.h"

#include "ads/AdPlatform.h"
#include "ads/QelvoAdHandler.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/NativeAdView.h"
#include "platform/Scenes.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

void LevelSelection::describe(TypeBuilder<LevelSelection>& t) {
  t.field("btnSound", &LevelSelection::btnSound)
      .field("loading", &LevelSelection::loading)
      .field("locks", &LevelSelection::locks)
      .field("selectBtn", &LevelSelection::selectBtn)
      .field("nativeAd", &LevelSelection::nativeAd)
      .field("highlights", &LevelSelection::highlights)
      .field("lockedNote", &LevelSelection::lockedNote);
  t.op("checkLevelsAreLocked", &LevelSelection::checkLevelsAreLocked)
      .op("selectLevel", &LevelSelection::selectLevel)
      .op("showLockedLevel", &LevelSelection::showLockedLevel)
      .op("hideLockedNote", &LevelSelection::hideLockedNote)
      .op("toGamePlay", &LevelSelection::toGamePlay)
      .op("nativeAdStarted", &LevelSelection::nativeAdStarted)
      .op("toCharacterSelection", &LevelSelection::toCharacterSelection)
      .op("toVehicleSelection", &LevelSelection::toVehicleSelection)
      .op("toMainMenu", &LevelSelection::toMainMenu);
  t.check([](const LevelSelection& s) {
    for (size_t i = 0; i < s.locks.size(); ++i) {
      SceneObject* lock = s.locks[i];
      if (!lock) return "field locks: element " + std::to_string(i) + " is null";
      // checkLevelsAreLocked reaches each button through its lock's parent. With a lock placed
      // elsewhere it would find no button to switch, so such a scene is reported here.
      if (!lock->parent() || !lock->parent()->getComponent<Button>())
        return "field locks: element " + std::to_string(i) + " (" + lock->path() +
               ") must be a child of its level's Button";
    }
    return std::string();
  });
}

void LevelSelection::start() {
  checkLevelsAreLocked();
  // A finished level leaves the time scale at 0; the 3-second delayed load
  // counts scaled time and would never fire.
  world().clock().setTimeScale(1.0);
}

void LevelSelection::checkLevelsAreLocked() {
  for (size_t i = 0; i < locks.size(); ++i) {
    // Read afresh for every level. A damaged negative or zero value still
    // leaves level 1 open (the menu's own default); the comparison is made
    // in signed integers so a negative value can never unlock everything.
    int unlocked = world().settings().getInt(GameConstants::unlockedLevels, 1);
    if (unlocked < 1) unlocked = 1;
    SceneObject* lock = locks[i];
    if (!lock) continue;
    Button* button = lock->parent() ? lock->parent()->getComponent<Button>() : nullptr;
    // The index counts from 0 and levels from 1: with 3 stored, indexes 0, 1 and 2 open levels 1
    // to 3, while index 3 leaves level 4 locked.
    if (static_cast<long long>(i) < unlocked) {
      lock->setActive(false);
      if (button) button->setInteractable(true);
    } else if (button) {
      // The lock icon stays as the scene has it: visible.
      button->setInteractable(false);
    }
  }
}

void LevelSelection::click() {
  if (btnSound) btnSound->play();
}

void LevelSelection::selectLevel(int num) {
  click();
  if (selectBtn) selectBtn->setActive(true);
  GameConstants::activeLevel = num;
  // Goes through the whole list so that the previous choice goes dark in the same pass: num 3
  // lights element 2 and switches the others off.
  for (size_t i = 0; i < highlights.size(); ++i)
    if (highlights[i]) highlights[i]->setActive(static_cast<int>(i) + 1 == num);
  hideLockedNote();
}

void LevelSelection::showLockedLevel(int num) {
  click();
  if (!lockedNote) return;
  // A level is opened by the one before it, so a tap on level 4 names level 3. Level 1 has none
  // before it, hence the separate text.
  lockedNote->setText(num > 1 ? "Level " + std::to_string(num) + " is locked: complete level " +
                                    std::to_string(num - 1) + " to unlock it."
                              : "Level 1 is locked.");
  lockedNote->object().setActive(true);
  // The delayed call goes by name, so renaming hideLockedNote means changing this string too.
  invoke("hideLockedNote", kLockedNoteSeconds);
}

void LevelSelection::hideLockedNote() {
  if (lockedNote) lockedNote->object().setActive(false);
}

void LevelSelection::toGamePlay() {
  click();
  if (loading) loading->setActive(true);
  // Scheduled before the ad is touched, so the load happens even when no nativeAd object is set.
  // The delay runs only because start has put the time scale back to 1.
  invoke("nativeAdStarted", kLoadingSeconds);
  if (nativeAd) {
    // The view is enabled before the ad is requested for it. An object without a NativeAdView is
    // still passed to the ad platform.
    if (auto* view = nativeAd->getComponent<NativeAdView>()) view->setEnabled(true);
    AdPlatform::instance().showNativeAd(*nativeAd, QelvoAdHandler::kNativePlacement);
  }
}

// The load does not wait for the ad: 3 s after the press, shown or not.
void LevelSelection::nativeAdStarted() { world().scenes().loadScene("GamePlay"); }

void LevelSelection::toCharacterSelection() {
  click();
  world().scenes().loadScene("CharacterSelection");
}

void LevelSelection::toVehicleSelection() {
  click();
  world().scenes().loadScene("VehicleSelection");
}

void LevelSelection::toMainMenu() {
  click();
  world().scenes().loadScene("MainMenu");
}

}  // namespace snow
