#include "menus/BgSoundController.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

BgSoundController::~BgSoundController() {
  // A destroyed survivor must not keep every later music object out.
  if (instance == this) instance = nullptr;
}

void BgSoundController::onCreate() {
  if (instance && instance != this) {
    world().destroy(object());
    return;
  }
  instance = this;
  world().keepOnLoad(object());
}

}  // namespace snow
