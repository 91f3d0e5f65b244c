// libFuzzer target: any bytes as a scene file must either load or fail with a
// SceneError; never crash, hang or leak. A scene that loads runs a few frames
// with the Bullet layer attached, so numbers that drive per-step work (the
// water jet's rate) are reached too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "game/GameTypes.h"
#include "physics/PhysicsBullet.h"
#include "platform/AudioOutputNull.h"
#include "platform/SettingsStoreNull.h"
#include "platform/SystemNull.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static snow::TypeRegistry* types = [] {
    auto* t = new snow::TypeRegistry();
    snow::registerAllTypes(*t);
    return t;
  }();
  snow::Log log;
  log.setStderr(false);
  snow::SettingsStoreNull settings;
  snow::SystemNull system;
  snow::AudioOutputNull audio;
  snow::Engine engine(*types, log, settings, system, audio);
  snow::PhysicsBullet physics(engine);
  engine.addSceneSource("Fuzz", std::string(reinterpret_cast<const char*>(data), size));
  try {
    engine.loadSceneNow("Fuzz");
    physics.attach();
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
  } catch (const snow::SceneError&) {
  }
  return 0;
}
