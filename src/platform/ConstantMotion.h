// Moves and turns its object at fixed rates: `velocity` in world units per
// second and `angularVelocity` in degrees per second about x, y and z,
// either along and about the object's own axes (localSpace, the default) or
// the world's. It runs while enabled, on scaled time, so it stands still at
// time scale 0. Traffic cars are driven by these and stopped by disabling
// them.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace snow {

class ConstantMotion : public Component {
 public:
  static void describe(TypeBuilder<ConstantMotion>& t);

  Vec3 velocity{0.0f};         // units per second
  Vec3 angularVelocity{0.0f};  // degrees per second about x, y, z
  bool localSpace = true;      // own axes (true) or world axes (false)

  // The engine calls this every frame while the component is live.
  void update() override;
};

}  // namespace snow
