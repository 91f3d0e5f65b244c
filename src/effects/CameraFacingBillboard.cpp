#include "effects/CameraFacingBillboard.h"

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void CameraFacingBillboard::describe(TypeBuilder<CameraFacingBillboard>& t) {
  t.field("m_Camera", &CameraFacingBillboard::m_Camera)
      .field("amActive", &CameraFacingBillboard::amActive)
      .field("autoInit", &CameraFacingBillboard::autoInit);
}

void CameraFacingBillboard::onCreate() {
  if (autoInit) {
    SceneObject* main = world().mainCamera();
    m_Camera = main ? main->getComponent<Camera>() : nullptr;
    amActive = true;
  }
  SceneObject& self = object();
  SceneObject& container = world().createObject("GRP_" + self.name());
  container.setPosition(self.position());
  self.setParent(&container, true);
  myContainer = &container;
}

void CameraFacingBillboard::update() {
  if (!amActive || !m_Camera || !myContainer) return;
  if (m_Camera != seenCamera_) {
    seenCamera_ = m_Camera;
    cameraObject_ = &m_Camera->object();
  }
  SceneObject* cam = cameraObject_.get();
  if (!cam) {
    // Its camera was destroyed: forget it, so a camera set later is taken.
    m_Camera = nullptr;
    seenCamera_ = nullptr;
    return;
  }
  // Forward opposite to the camera's view, up with the camera's up.
  Quat r = cam->rotation();
  myContainer->lookAt(myContainer->position() + r * math::kBack, r * math::kUp);
}

}  // namespace snow
