#include "app/TestLevel.h"

#include <nlohmann/json.hpp>

#include "engine/JsonFile.h"
#include "engine/SceneLoader.h"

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
  // Read as the scene loader reads it: the same caps, so the walk below
  // never goes deeper than a scene may nest.
  if (sceneJson.size() > kMaxSceneBytes) {
    error = "larger than " + std::to_string(kMaxSceneBytes) + " bytes";
    return {};
  }
  nlohmann::json scene;
  std::string why;
  JsonRules rules;
  rules.maxDepth = kMaxSceneJsonDepth;
  switch (parseStrictJson(sceneJson, rules, scene, why)) {
    case JsonProblem::None:
      break;
    case JsonProblem::Syntax:
      error = "not valid JSON: " + why;
      return {};
    case JsonProblem::Limit:
      error = why;
      return {};
  }
  if (!scene.is_object()) {
    error = "the gameplay scene is not a JSON object";
    return {};
  }
  if (!scene.contains("objects") || !setTestMode(scene["objects"], level)) {
    error = "the gameplay scene has no LevelManager to start a level with";
    return {};
  }
  return scene.dump();
}

}  // namespace snow
