#include "app/TestLevel.h"

#include <nlohmann/json.hpp>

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

bool setGameplayTestLevel(nlohmann::json& scene, int level, std::string& error) {
  if (!scene.is_object()) {
    error = "the gameplay scene is not a JSON object";
    return false;
  }
  if (!scene.contains("objects") || !setTestMode(scene["objects"], level)) {
    error = "the gameplay scene has no LevelManager to start a level with";
    return false;
  }
  return true;
}

}  // namespace snow
