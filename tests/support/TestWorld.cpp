/*
 * Builds the engine over the fixture's own services, then loads scenes immediately so that a test
 * can look objects up straight after a load.
 */
#include "support/TestWorld.h"

#include <stdexcept>

#include "game/GameTypes.h"
#include "state/GameConstants.h"

namespace snow::test {

TestWorld::TestWorld(void (*extraTypes)(TypeRegistry&)) {
  GameConstants::resetForNewRun();
  registerAllTypes(types_);
  // Test types join the registry before the engine is built on it.
  if (extraTypes) extraTypes(types_);
  log_.setStderr(false);
  log_.setKeepLines(true);
  engine_ = std::make_unique<Engine>(types_, log_, settings_, system_, audio_);
  engine_->setContentDir(SNOWFIRE_TEST_CONTENT_DIR);
}

TestWorld::~TestWorld() = default;

void TestWorld::loadJson(const std::string& name, const std::string& json) {
  engine_->addSceneSource(name, json);
  engine_->loadSceneNow(name);
}

void TestWorld::loadShipped(const std::string& name) { engine_->loadSceneNow(name); }

SceneObject& TestWorld::at(const std::string& path) {
  SceneObject* o = engine_->findByPath(path);
  // Throwing names the bad path in the test's failure, where a null would crash.
  if (!o) throw std::runtime_error("no object at " + path);
  return *o;
}

}  // namespace snow::test
