// Circles its object around the position its target had at start, about the
// world up axis, 20 x `speedMod` degrees per second of scaled time
// (clockwise seen from above), turning it so it keeps facing the centre.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

class RotateAround : public Behaviour {
 public:
  static void describe(TypeBuilder<RotateAround>& t);

  // The engine calls this once, before the first frame: fixes the centre
  // and faces it.
  void start() override;
  // The engine calls this every frame.
  void update() override;

  ObjectRef target;        // read once, at start; may be gone by then
  float speedMod = 10.0f;  // 20 x speedMod degrees per second: 200 by default
  Vec3 point{0.0f};        // centre of the circle, taken at start
};

}  // namespace snow
