// Keeps its object at a fixed world offset from an object found once, at
// start, by tag (by default the vehicle controller's camera). Only the
// position follows. A missing tag is logged as "GO with tag: " + tag; a
// followed object that is destroyed ends the following for good.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"
#include "platform/VehicleControls.h"

namespace snow {

class SceneObject;

class ObjectFollow : public Behaviour {
 public:
  static void describe(TypeBuilder<ObjectFollow>& t);

  // The engine calls this once, before the first frame: finds the object.
  void start() override;
  // The engine calls this every frame.
  void update() override;

  std::string m_sTagToFollow = VehicleControls::cameraTag;
  Vec3 m_vOffset{0.0f};           // added to the followed position, world axes
  ObjectRef Go;                   // the followed object, found at start
  ObjectRef m_tTheirTrans;        // where the followed position is read
  SceneObject* m_tMyTrans = nullptr;  // where the own position is written
};

}  // namespace snow
