#include "missions/Traffic.h"

#include <string>
#include <vector>

#include "platform/ConstantMotion.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

namespace {
constexpr float kRestartSeconds = 6.0f;

bool blocksTraffic(const SceneObject& o) { return o.compareTag("Player") || o.compareTag("Enemy"); }
}  // namespace

void Traffic::describe(TypeBuilder<Traffic>& t) {
  t.field("otherObj", &Traffic::otherObj);
  t.op("resumeMove", &Traffic::resumeMove);
}

void Traffic::onTriggerEnter(SceneObject& other) {
  world().log().info("Traffic Other: " + other.tag());
  if (object().compareTag("Enemy") && blocksTraffic(other)) {
    otherObj = &other;
    setMoving(false);
  }
}

// Any leaving object starts a countdown, whatever its tag.
void Traffic::onTriggerExit(SceneObject& /*other*/) { invoke("resumeMove", kRestartSeconds); }

// Restarts the car only once a blocker has been remembered (and is still
// there to be read).
void Traffic::resumeMove() {
  SceneObject* blocker = otherObj.get();
  if (object().compareTag("Enemy") && blocker && blocksTraffic(*blocker)) setMoving(true);
}

void Traffic::setMoving(bool moving) {
  std::vector<ConstantMotion*> motions;
  object().getComponentsInChildren(motions, false);
  for (ConstantMotion* m : motions) m->setEnabled(moving);
}

}  // namespace snow
