// Keeps a flat object parallel to a camera's view plane. At creation it puts
// the object under a new top-level container "GRP_" + its name (keeping its
// world placement) and turns that container every frame while `amActive`.
// With `autoInit` it takes the scene's main camera and activates itself.
#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/TypeRegistry.h"

namespace snow {

class Camera;
class SceneObject;

class CameraFacingBillboard : public Behaviour {
 public:
  static void describe(TypeBuilder<CameraFacingBillboard>& t);

  // The engine calls this once, when the behaviour is created (its object
  // first active): picks the camera and builds the container.
  void onCreate() override;
  // The engine calls this every frame.
  void update() override;

  Camera* m_Camera = nullptr;
  bool amActive = false;
  bool autoInit = false;
  SceneObject* myContainer = nullptr;  // created at creation, then turned

 private:
  // The object of the camera last seen in m_Camera: a camera destroyed with
  // its object is not read through a dangling pointer.
  const Camera* seenCamera_ = nullptr;
  ObjectRef cameraObject_;
};

}  // namespace snow
