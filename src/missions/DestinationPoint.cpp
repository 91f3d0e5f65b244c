#include "missions/DestinationPoint.h"

#include <string>

#include "effects/MyLookAt.h"
#include "gameplay/DialogScript.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelManager.h"
#include "missions/SceneSwitch.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

using missions::hide;
using missions::show;

namespace {

// The robot's fist carries "Ignore Ragdoll"; a building falls on this hit.
constexpr int kHitsToTopple = 6;

std::string needsLookAt(const SceneObject* arrow, const char* field) {
  if (!arrow) return std::string("gpm has no ") + field + " to aim at the point";
  if (!arrow->getComponent<MyLookAt>())
    return std::string("gpm's ") + field + " " + arrow->path() + " needs a MyLookAt to aim at the point";
  return {};
}

}  // namespace

void DestinationPoint::describe(TypeBuilder<DestinationPoint>& t) {
  t.field("gpm", &DestinationPoint::gpm)
      .field("nextDestination", &DestinationPoint::nextDestination)
      .field("oneTimeCheck", &DestinationPoint::oneTimeCheck)
      .field("completeTimeCheck", &DestinationPoint::completeTimeCheck)
      .field("explosion", &DestinationPoint::explosion);
  t.op("startNext", &DestinationPoint::startNext)
      .op("startFade", &DestinationPoint::startFade)
      .op("CompleteScene", &DestinationPoint::CompleteScene)
      .op("returnToGame", &DestinationPoint::returnToGame)
      .op("returnToGame2", &DestinationPoint::returnToGame2)
      .op("cc", &DestinationPoint::cc)
      .op("Complete", &DestinationPoint::Complete)
      .op("Complete2", &DestinationPoint::Complete2)
      .op("Fail", &DestinationPoint::Fail);
  t.check([](const DestinationPoint& p) -> std::string {
    if (!p.gpm) return "field gpm: a destination point needs the gameplay manager";
    if (!p.gpm->dialogScript) return "gpm has no dialogScript to give the point's instructions";
    if (!p.gpm->lm) return "gpm has no lm (level loader) with the level's cut-scenes";
    if (std::string e = needsLookAt(p.gpm->arrow, "arrow"); !e.empty()) return e;
    if (std::string e = needsLookAt(p.gpm->arrow2, "arrow2"); !e.empty()) return e;
    const SceneObject& self = p.object();
    if (self.compareTag("basket") && !p.nextDestination)
      return "field nextDestination: a checkpoint (tag basket) needs the destination it reveals";
    if (self.compareTag("Player") && !p.explosion)
      return "field explosion: the hazard sensor (tag Player) needs its explosion";
    return {};
  });
}

// ------------------------------------------------------------ arrows --

void DestinationPoint::start() {
  gpm->arrow->getComponent<MyLookAt>()->target = &object();
  gpm->arrow2->getComponent<MyLookAt>()->target = &object();
}

void DestinationPoint::arrowsOff() {
  hide(gpm->arrow);
  hide(gpm->arrow2);
}

void DestinationPoint::showInstruction(const char* text) { gpm->dialogScript->showObjBox(text); }

void DestinationPoint::hideProgressBar() {
  hide(gpm->radialProgressBar);
  if (gpm->loadingBar)
    if (auto* fill = gpm->loadingBar->getComponent<Image>()) fill->setFillAmount(0.0f);
}

// ----------------------------------------------------------- triggers --

void DestinationPoint::onTriggerEnter(SceneObject& other) {
  // The four roles are tested in this order on every entry.
  const SceneObject& self = object();
  if (self.compareTag("fire") && other.compareTag("Ignore Ragdoll")) onFireTargetHit();
  if (self.compareTag("Player") && other.compareTag("destroy")) onHazardTouched();
  if (self.compareTag("basket") && other.compareTag("Player") && !oneTimeCheck) onCheckpointReached();
  if (self.compareTag("box") && other.compareTag("Player")) onGoalPointReached();
}

void DestinationPoint::onTriggerExit(SceneObject& other) {
  const SceneObject& self = object();
  if ((self.compareTag("box") && other.compareTag("Player")) ||
      (self.compareTag("basket") && other.compareTag("truck")))
    hideProgressBar();
}

// A robot blow on a burning building. hitCount is shared with the water
// jet's count, so any other increment in the level shifts the sixth hit.
void DestinationPoint::onFireTargetHit() {
  GameConstants::hitCount += 1;
  if (GameConstants::hitCount != kHitsToTopple) return;
  LevelManager& lm = *gpm->lm;
  switch (GameConstants::activeLevel) {
    case 3:  // the pharmacy falls
      hide(lm.level3Building);
      show(lm.level3Stones);
      break;
    case 4:  // the city shop falls
      hide(lm.level4Building);
      show(lm.level4Stones);
      break;
    case 6:  // the first building falls, and after its rescue the second
      if (GameConstants::firstObjectiveCleared) {
        hide(lm.level6Building1);
        show(lm.level6Stones1);
      } else {
        hide(lm.level6Building);
        show(lm.level6Stones);
      }
      break;
    case 7:  // the crashed car opens; it leaves no rubble
      hide(lm.level7Building);
      break;
    default:
      break;
  }
}

// The truck drove into a "destroy" object: the blast stays where it is
// while the truck vanishes, and the level fails 2 s later.
void DestinationPoint::onHazardTouched() {
  explosion->setParent(nullptr, true);
  explosion->setActive(true);
  object().setActive(false);
  invoke("Fail", 2.0f);
}

void DestinationPoint::onCheckpointReached() {
  show(nextDestination);
  switch (GameConstants::activeLevel) {
    case 1:
    case 2:
    case 8:  // ice rocks across the road
      showInstruction("Avalanche has Blocked the Path, Transform Into Rescue Robot and Jump over the Ice Rocks!");
      break;
    case 3:
    case 4:
    case 6:  // arrived at the burning building
      showInstruction("Transform into Robot and Attack the Building on Fire to Rescue the Civilian inside!");
      break;
    case 5:  // arrived at the petrol pump
      showInstruction("Transform into reboot and extinguish the pump !");
      hide(&object());
      arrowsOff();
      break;
    case 7:  // the crashed car: first its fire, on a replay straight to the rescue
      if (GameConstants::entryCheck) {
        showInstruction("Transform into Robot and Attack the Car to Rescue the Civilian inside!");
      } else {
        showInstruction("Transform into Robot and extinguish the Fire on Car !");
        GameConstants::entryCheck = true;
        arrowsOff();
      }
      hide(&object());
      break;
    default:
      break;
  }
  hide(&object());
  oneTimeCheck = true;
}

// No one-time guard here: hiding the point is what stops a second reaction,
// and level 7's goal point stays active on purpose.
void DestinationPoint::onGoalPointReached() {
  switch (GameConstants::activeLevel) {
    case 1:  // at the burning hut
      showInstruction("Transform into reboot and extinguish the fire on hutt!");
      hide(&object());
      arrowsOff();
      break;
    case 2:  // at the crashed cars
      showInstruction("Transform into reboot and extinguish the fire on accidental cars!");
      hide(&object());
      arrowsOff();
      break;
    case 3:
    case 4:  // back at the rubble with the civilian: closing cut-scene
      gpm->fadeIn(2.5f);
      hide(&object());
      invoke("CompleteScene", 3.0f);
      break;
    case 5:  // at the city shop
      showInstruction("Transform into reboot and extinguish the shop !");
      hide(&object());
      arrowsOff();
      break;
    case 6:  // at the hospital (first building) or the closing scene (second)
      gpm->fadeIn(2.0f);
      hide(&object());
      invoke("CompleteScene", 2.0f);
      break;
    case 7:  // at the car with the civilian; the point stays active
      gpm->fadeIn(2.0f);
      invoke("CompleteScene", 2.0f);
      break;
    case 8:  // at the burning site
      showInstruction("Transform into reboot and extinguish the fire !");
      hide(&object());
      arrowsOff();
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------ chains --

void DestinationPoint::startNext() {
  if (GameConstants::activeLevel != 1) return;
  // Level 1: the second car is in the trailer, or it is the next task.
  if (GameConstants::firstObjectiveCleared) {
    invoke("Complete", 0.6f);
    return;
  }
  hideProgressBar();
  showInstruction("Now Drive the Second Car into the Trailer Truck!");
  GameConstants::firstObjectiveCleared = true;
}

void DestinationPoint::startFade() { gpm->fadeIn(1.5f); }

// A stretcher scene plays; what follows depends on the level and its stage.
// A mid-level scene fades at 3 s and returns to play at 4.2 s, 1.2 s into
// that 1.5 s fade, so the switch happens under black.
void DestinationPoint::CompleteScene() {
  hide(gpm->mainCanvas);
  hideProgressBar();
  LevelManager& lm = *gpm->lm;
  switch (GameConstants::activeLevel) {
    case 1:
      show(lm.level1StretcherScene);
      invoke("Complete", 5.0f);
      break;
    case 2:
      show(lm.level2StretcherScene);
      invoke("Complete", 5.0f);
      break;
    case 3:  // the civilian is carried out of the pharmacy
      hide(gpm->robot);
      arrowsOff();
      show(lm.level3StretcherScene);
      invoke("Complete", 5.0f);
      break;
    case 4:  // the civilian is carried out of the shop
      hide(gpm->robot);
      arrowsOff();
      show(lm.level4StretcherScene);
      invoke("Complete", 5.0f);
      break;
    case 5:
      if (GameConstants::firstObjectiveCleared) {  // second stage: the end
        show(lm.level5StretcherScene2);
        invoke("Complete", 5.0f);
      } else {  // first stage: rescue, then on to the shop
        show(lm.level5StretcherScene1);
        show(lm.level5SecondObj);
        invoke("startFade", 3.0f);
        invoke("returnToGame", 4.2f);
        GameConstants::firstObjectiveCleared = true;
      }
      break;
    case 6:
      if (GameConstants::firstObjectiveCleared) {  // second building: the end
        show(lm.level6StretcherScene2);
        invoke("Complete", 5.0f);
      } else {  // first building: rescue, then the hospital and the second building
        show(lm.level6StretcherScene1);
        show(lm.level6SecondObj);
        invoke("startFade", 3.0f);
        invoke("returnToGame", 4.2f);
        GameConstants::firstObjectiveCleared = true;
        GameConstants::hitCount = 0;  // the second building again takes six hits
      }
      break;
    case 7:  // the civilian is carried out of the car
      show(lm.level7StretcherScene2);
      hide(gpm->mainCanvas);
      invoke("Complete", 5.0f);
      break;
    case 8:
      if (!GameConstants::firstObjectiveCleared) {  // first rescue, then the hospital
        show(lm.level8StretcherScene1);
        show(lm.level8SecondObj1);
        invoke("startFade", 3.0f);
        invoke("returnToGame", 4.2f);
        GameConstants::firstObjectiveCleared = true;
      } else if (!GameConstants::secondObjectiveCleared) {  // the full hospital
        show(lm.level8StretcherScene2);
        show(lm.level8SecondObj2);
        GameConstants::secondObjectiveCleared = true;
        invoke("startFade", 3.0f);
        invoke("returnToGame2", 4.2f);
      } else {  // the second hospital: the end
        show(lm.level8StretcherScene3);
        invoke("Complete", 5.0f);
      }
      break;
    default:
      break;
  }
}

// The end of a mid-level stretcher scene. Level 5 returns through its fire.
void DestinationPoint::returnToGame() {
  LevelManager& lm = *gpm->lm;
  switch (GameConstants::activeLevel) {
    case 6:
      hide(lm.level6StretcherScene1);
      show(gpm->mainCanvas);
      showInstruction("Now Goto the Hospital to Save Injured Civilians");
      break;
    case 7:
      hide(lm.level7StretcherScene1);
      show(lm.level7SecondObj);
      invoke("cc", 3.0f);
      show(gpm->mainCanvas);
      showInstruction("Now Goto the Building on Fire and save the Civilians");
      break;
    case 8:
      hide(lm.level8StretcherScene1);
      show(gpm->mainCanvas);
      showInstruction("Now Goto the Hospital to Save Injured Civilians");
      break;
    default:
      break;
  }
}

// Level 8's second stretcher scene ends: the hospital is full.
void DestinationPoint::returnToGame2() {
  if (GameConstants::activeLevel != 8) return;
  hide(gpm->lm->level8StretcherScene2);
  show(gpm->mainCanvas);
  showInstruction("All the Beds are Ful, goto the another Hospital");
}

// Restarts the camera of the form in play (isRoboActive set: the truck).
void DestinationPoint::cc() {
  SceneObject* cam = GameConstants::isRoboActive ? gpm->mainCam : gpm->roboCam;
  hide(cam);
  show(cam);
}

void DestinationPoint::Complete() {
  world().log().info("DP Complete");
  if (completeTimeCheck) return;
  show(gpm->mainCanvas);
  gpm->LevelComplete();
  completeTimeCheck = true;
}

void DestinationPoint::Complete2() {
  show(gpm->player);
  show(gpm->mainCanvas);
  show(gpm->mainCam);
  invoke("Complete2", 9.0f);
}

void DestinationPoint::Fail() { gpm->failLevel(GamePlayManager::FailCause::Hazard); }

}  // namespace snow
