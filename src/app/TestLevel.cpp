#include "app/TestLevel.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/Engine.h"

namespace snow {

namespace {

// Depth-first through the objects and their children; true once found.
bool setTestMode(nlohmann::json& objects, int level) {
  if (!objects.is_array()) return false;
  for (auto& o : objects) {
    if (!o.is_object()) continue;
    if (o.contains("components") && o["components"].is_array()) {
      for (auto& c : o["components"]) {
        if (c.is_object() && c.value("type", std::string()) == "LevelManager") {
          c["testMode"] = true;
          c["level"] = level;
          return true;
        }
      }
    }
    if (o.contains("children") && setTestMode(o["children"], level)) return true;
  }
  return false;
}

}  // namespace

std::string gameplaySceneAtLevel(const std::string& sceneJson, int level, std::string& error) {
  nlohmann::json scene = nlohmann::json::parse(sceneJson, nullptr, false);
  if (scene.is_discarded() || !scene.is_object()) {
    error = "the gameplay scene is not a JSON object";
    return {};
  }
  if (!scene.contains("objects") || !setTestMode(scene["objects"], level)) {
    error = "the gameplay scene has no LevelManager to start a level with";
    return {};
  }
  return scene.dump();
}

bool loadFirstScene(Engine& engine, const std::string& contentDir, const std::string& scene, int level,
                    std::string& error) {
  if (level <= 0) {
    engine.loadSceneNow(scene);
    return true;
  }
  const std::string path = contentDir + "/scenes/GamePlay.json";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string sceneError;
  std::string patched = in ? gameplaySceneAtLevel(text.str(), level, sceneError) : std::string();
  if (patched.empty()) {
    error = "--level: scene GamePlay.json: " + (in ? sceneError : "cannot read " + path);
    return false;
  }
  engine.addSceneSource("GamePlay", std::move(patched));
  try {
    engine.loadSceneNow("GamePlay");
  } catch (...) {
    engine.removeSceneSource("GamePlay");
    throw;
  }
  engine.removeSceneSource("GamePlay");
  return true;
}

}  // namespace snow
