/*
 * Moves and turns an object each frame by its rates times the scaled frame time.
 */
#include "platform/ConstantMotion.h"

#include "platform/Clock.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void ConstantMotion::describe(TypeBuilder<ConstantMotion>& t) {
  t.field("velocity", &ConstantMotion::velocity)
      .field("angularVelocity", &ConstantMotion::angularVelocity)
      .field("localSpace", &ConstantMotion::localSpace);
}

void ConstantMotion::update() {
  float dt = static_cast<float>(world().clock().deltaTime());
  if (dt == 0.0f) return;
  SceneObject& o = object();
  Vec3 turn = angularVelocity * dt;
  if (localSpace) {
    // Uses the rotation from before this frame's turn.
    o.translate(o.rotation() * (velocity * dt));
    // Multiplying on the right turns about the object's own axes; the world branch multiplies on
    // the left.
    if (turn != Vec3(0.0f)) o.setRotation(o.rotation() * math::euler(turn));
  } else {
    o.translate(velocity * dt);
    if (turn != Vec3(0.0f)) o.setRotation(math::euler(turn) * o.rotation());
  }
}

}  // namespace snow
