#include "gameplay/UserHealth.h"

#include "gameplay/GamePlayManager.h"
#include "platform/SceneObject.h"
#include "state/GameConstants.h"

namespace snow {

void UserHealth::describe(TypeBuilder<UserHealth>& t) {
  t.field("gpm", &UserHealth::gpm)
      .field("health1", &UserHealth::health1)
      .field("health2", &UserHealth::health2)
      .field("health3", &UserHealth::health3)
      .field("health4", &UserHealth::health4)
      .field("health5", &UserHealth::health5);
  t.op("changeHealth", &UserHealth::changeHealth);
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
}

}  // namespace snow
