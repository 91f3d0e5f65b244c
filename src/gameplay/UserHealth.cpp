#include "gameplay/UserHealth.h"

#include <algorithm>

#include "gameplay/GamePlayManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

namespace {
constexpr float kCountedMarkSeconds = 0.6f;
constexpr float kMissedMarkSeconds = 2.0f;
// Metres from the robot to a burning target's box within which a punch that
// counted nothing was meant for it (the robot's reach is about 1.4).
constexpr float kMeantForReach = 2.0f;

// Ground-plane distance from `p` to the object's box collider.
float distanceToBox(const SceneObject& o, const Collider& c, Vec3 p) {
  Vec3 centre = o.position() + c.center;
  Vec3 half = c.size * 0.5f;
  float dx = std::max({centre.x - half.x - p.x, 0.0f, p.x - centre.x - half.x});
  float dz = std::max({centre.z - half.z - p.z, 0.0f, p.z - centre.z - half.z});
  return std::hypot(dx, dz);
}
}  // namespace

void UserHealth::describe(TypeBuilder<UserHealth>& t) {
  t.field("gpm", &UserHealth::gpm)
      .field("health1", &UserHealth::health1)
      .field("health2", &UserHealth::health2)
      .field("health3", &UserHealth::health3)
      .field("health4", &UserHealth::health4)
      .field("health5", &UserHealth::health5)
      .field("countedSound", &UserHealth::countedSound)
      .field("missedSound", &UserHealth::missedSound)
      .field("countedMark", &UserHealth::countedMark)
      .field("missedMark", &UserHealth::missedMark);
  t.op("changeHealth", &UserHealth::changeHealth)
      .op("hideCountedMark", &UserHealth::hideCountedMark)
      .op("hideMissedMark", &UserHealth::hideMissedMark);
}

void UserHealth::changeHealth() {
  // Hit 1 takes the fifth segment, hit 5 the first; other counts change nothing.
  SceneObject* segment = nullptr;
  switch (GameConstants::hitCount) {
    case 1: segment = health5; break;
    case 2: segment = health4; break;
    case 3: segment = health3; break;
    case 4: segment = health2; break;
    case 5: segment = health1; break;
    default: break;
  }
  if (segment) segment->setActive(false);
  if (countedSound) countedSound->play();
  if (countedMark) {
    if (missedMark) missedMark->setActive(false);
    countedMark->setActive(true);
    invoke("hideCountedMark", kCountedMarkSeconds);
  }
}

void UserHealth::hideCountedMark() {
  if (countedMark) countedMark->setActive(false);
}

void UserHealth::hideMissedMark() {
  if (missedMark) missedMark->setActive(false);
}

void UserHealth::update() {
  SceneObject* robot = gpm ? gpm->robot : nullptr;
  Animator* anim = robot && robot->activeInHierarchy() ? robot->getComponent<Animator>() : nullptr;
  const bool punching = anim && anim->getBool("isPunching");
  if (punching && !punching_) hitsAtPunch_ = GameConstants::hitCount;
  // The punch is over: did it count, and was it meant for a burning target?
  if (!punching && punching_ && anim && GameConstants::hitCount == hitsAtPunch_) {
    bool atTarget = false;
    for (SceneObject* target : world().findAllWithTag("fire")) {
      const Collider* c = target->getComponent<Collider>();
      if (c && target->activeInHierarchy() && distanceToBox(*target, *c, robot->position()) <= kMeantForReach)
        atTarget = true;
    }
    if (atTarget) {
      if (missedSound) missedSound->play();
      if (missedMark) {
        missedMark->setActive(true);
        invoke("hideMissedMark", kMissedMarkSeconds);
      }
    }
  }
  punching_ = punching;
}

}  // namespace snow
