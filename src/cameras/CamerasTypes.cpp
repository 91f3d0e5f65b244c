/*
 * Adds five camera behaviours to the caller's registry, each under a string literal matching its
 * class name, which must be edited by hand if the class is renamed.
 */
#include "cameras/CamerasTypes.h"

#include "cameras/CameraMovement.h"
#include "cameras/CameraRotate.h"
#include "cameras/OrbitCam.h"
#include "cameras/SmoothFollowCam.h"
#include "cameras/SmoothMouseLook.h"
#include "platform/TypeRegistry.h"

namespace snow {

void registerCamerasTypes(TypeRegistry& types) {
  types.add<CameraMovement>("CameraMovement");
  types.add<OrbitCam>("OrbitCam");
  types.add<SmoothFollowCam>("SmoothFollowCam");
  types.add<SmoothMouseLook>("SmoothMouseLook");
  types.add<CameraRotate>("CameraRotate");
}

}  // namespace snow
