// The shipped gameplay scene with one level on an engine with null services
// and the Bullet layer attached, run past the level's intro (the truck stands
// at its start point and the level's objects are live). Shared by the
// benchmarks that measure a level's physics step and its draw-list build.
#pragma once

#include <memory>

#include "ads/AdPlatform.h"
#include "ads/TestAdPlatform.h"
#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "physics/PhysicsBullet.h"
#include "platform/Audio.h"
#include "platform/AudioOutputNull.h"
#include "platform/Log.h"
#include "platform/SettingsStoreNull.h"
#include "platform/System.h"
#include "platform/SystemNull.h"
#include "platform/TypeRegistry.h"
#include "state/GameConstants.h"

namespace snow::bench {

struct LevelWorld {
  explicit LevelWorld(int level) {
    GameConstants::resetForNewRun();
    GameConstants::activeLevel = level;
    GameConstants::isRoboActive = false;
    GameConstants::entryCheck = false;
    AdPlatform::install(&ads);
    registerAllTypes(types);
    log.setStderr(false);
    engine = std::make_unique<Engine>(types, log, settings, system, audio);
    engine->setContentDir(SNOWFIRE_DEFAULT_CONTENT_DIR);
    physics = std::make_unique<PhysicsBullet>(*engine);
    physics->attach();
    engine->loadSceneNow("GamePlay");
    // Levels switch from their intro to play at 4.2 s.
    engine->runFor(5.0, kStep);
  }
  ~LevelWorld() {
    physics.reset();
    engine.reset();
    AdPlatform::install(nullptr);
  }

  static constexpr double kStep = 1.0 / 60.0;
  TestAdPlatform ads;
  TypeRegistry types;
  Log log;
  SettingsStoreNull settings;
  SystemNull system;
  AudioOutputNull audio;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsBullet> physics;
};

}  // namespace snow::bench
