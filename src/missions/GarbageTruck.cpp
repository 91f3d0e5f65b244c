#include "missions/GarbageTruck.h"

#include <string>

#include "gameplay/GamePlayManager.h"
#include "gameplay/Timer.h"
#include "missions/MyWayPoint.h"
#include "missions/SceneSwitch.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

using missions::hide;
using missions::show;

namespace {
constexpr float kTrafficPenaltySeconds = 3.0f;
}  // namespace

void GarbageTruck::describe(TypeBuilder<GarbageTruck>& t) {
  t.field("gpm", &GarbageTruck::gpm)
      .field("civilian", &GarbageTruck::civilian)
      .field("trashCan", &GarbageTruck::trashCan)
      .field("hooks", &GarbageTruck::hooks)
      .field("garbage", &GarbageTruck::garbage)
      .field("nextDestination", &GarbageTruck::nextDestination);
  t.op("pickUpGarbage", &GarbageTruck::pickUpGarbage)
      .op("dropGarbage", &GarbageTruck::dropGarbage)
      .op("startFade", &GarbageTruck::startFade)
      .op("returnToGame", &GarbageTruck::returnToGame)
      .op("CivilianReturn", &GarbageTruck::CivilianReturn)
      .op("CivilianReturn2", &GarbageTruck::CivilianReturn2)
      .op("CivilianReturn3", &GarbageTruck::CivilianReturn3)
      .op("Complete", &GarbageTruck::Complete)
      .op("Fail", &GarbageTruck::Fail);
  t.check([](const GarbageTruck& g) -> std::string {
    if (!g.gpm) return "field gpm: the pickup vehicle needs the gameplay manager";
    if (!g.gpm->time) return "gpm has no time (mission timer) for the traffic penalty";
    if (!g.object().getComponent<Animator>())
      return "the pickup vehicle needs an Animator on its own object (isPick, isDrop)";
    if (!g.trashCan || !g.hooks || !g.garbage)
      return "fields trashCan, hooks, garbage: the pickup needs its container, hooks and load";
    if (g.civilian && (!g.civilian->getComponent<Animator>() || !g.civilian->getComponent<MyWayPoint>()))
      return "field civilian: " + g.civilian->path() + " needs an Animator and a MyWayPoint to walk back";
    return {};
  });
}

void GarbageTruck::onContactBegin(SceneObject& other) {
  world().log().info("test");
  // Every new contact with a traffic car costs time, several in a second too.
  if (other.compareTag("Enemy")) gpm->time->timeLeft -= kTrafficPenaltySeconds;
}

// ------------------------------------------------------------ pickup --
// Times from pickUpGarbage: drop at 7 s, fade at 14 s, play again at 15.3 s
// (0.3 s before the 1.5 s fade clears), completion 1.5 s after that.

void GarbageTruck::pickUpGarbage() {
  trashCan->setParent(hooks, true);
  object().getComponent<Animator>()->setBool("isPick", true);
  invoke("dropGarbage", 7.0f);
}

void GarbageTruck::dropGarbage() {
  object().getComponent<Animator>()->setBool("isDrop", true);
  invoke("startFade", 7.0f);
}

void GarbageTruck::startFade() {
  gpm->fadeIn(1.5f);
  invoke("returnToGame", 1.3f);
}

void GarbageTruck::returnToGame() {
  trashCan->setParent(&object(), true);
  trashCan->setActive(false);
  garbage->setActive(false);
  show(gpm->mainCam);
  show(gpm->mainCanvas);
  // The scene froze the truck for the lift; physics drives it again.
  if (gpm->player)
    if (auto* body = gpm->player->getComponentInParent<RigidBody>()) body->setKinematic(false);

  int level = GameConstants::activeLevel;
  if (level == 1) {  // one pickup is the whole mission
    invoke("Complete", 1.5f);
  } else if (level >= 4) {  // two pickups: the first reveals where the second is
    if (GameConstants::firstObjectiveCleared) {
      invoke("Complete", 1.5f);
    } else {
      show(nextDestination);
      GameConstants::firstObjectiveCleared = true;
    }
  }
  // Levels 2 and 3: a pickup never completes the level.
}

// ---------------------------------------------------------- walk back --
// The civilian walks on to the waypoint it was heading for, then backwards
// along its path, and is hidden 4.5 s after it set off.

// A vehicle without a civilian has no walk back.
void GarbageTruck::CivilianReturn() {
  if (!civilian) return;
  auto* anim = civilian->getComponent<Animator>();
  anim->setBool("isIdle", true);
  anim->setBool("isWalking", true);
  civilian->getComponent<MyWayPoint>()->reverse = true;
  invoke("CivilianReturn2", 0.5f);
}

void GarbageTruck::CivilianReturn2() {
  if (!civilian) return;
  civilian->getComponent<MyWayPoint>()->go = true;
  invoke("CivilianReturn3", 4.5f);
}

void GarbageTruck::CivilianReturn3() { hide(civilian); }

void GarbageTruck::Complete() { gpm->LevelComplete(); }

void GarbageTruck::Fail() { gpm->failLevel(GamePlayManager::FailCause::TruckLost); }

}  // namespace snow
