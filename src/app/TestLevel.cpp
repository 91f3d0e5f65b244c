/*
 * Patches a level number into the gameplay scene's JSON in memory and loads the scene from that
 * document, leaving the file on disk untouched. loadFirstScene reads the text under a size cap,
 * gameplaySceneAtLevel parses it and has setTestMode edit it in place, and the result is
 * registered with the engine for a single load. A level of 0 or less skips all this and loads the
 * named scene directly.
 */
#include "app/TestLevel.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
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
          // Stops at the first match, taking an object's own components before its children; a
          // second LevelManager would keep its values.
          return true;
        }
      }
    }
    if (o.contains("children") && setTestMode(o["children"], level)) return true;
  }
  return false;
}

}  // namespace

bool gameplaySceneAtLevel(const std::string& sceneJson, int level, nlohmann::json& scene, std::string& error) {
  // Read as the scene loader reads it: the same caps, so the walk below
  // never goes deeper than a scene may nest.
  if (sceneJson.size() > kMaxSceneBytes) {
    error = "larger than " + std::to_string(kMaxSceneBytes) + " bytes";
    return false;
  }
  std::string why;
  JsonRules rules;
  rules.maxDepth = kMaxSceneJsonDepth;
  switch (parseStrictJson(sceneJson, rules, scene, why)) {
    case JsonProblem::None:
      break;
    case JsonProblem::Syntax:
      error = "not valid JSON: " + why;
      return false;
    case JsonProblem::Limit:
      error = why;
      return false;
  }
  if (!scene.is_object()) {
    error = "the gameplay scene is not a JSON object";
    return false;
  }
  // The contains test comes first because operator[] on a mutable object would insert a missing
  // "objects" key as null.
  if (!scene.contains("objects") || !setTestMode(scene["objects"], level)) {
    error = "the gameplay scene has no LevelManager to start a level with";
    return false;
  }
  return true;
}

bool loadFirstScene(Engine& engine, const std::string& contentDir, const std::string& scene, int level,
                    std::string& error) {
  if (level <= 0) {
    engine.loadSceneNow(scene);
    return true;
  }
  const std::string path = contentDir + "/scenes/GamePlay.json";
  std::string text, sceneError;
  nlohmann::json patched;
  bool ok = false;
  if (readCappedFile(path, kMaxSceneBytes, text, sceneError) != FileRead::Ok)
    sceneError = "cannot read " + excerpt(path, 256) + ": " + sceneError;
  else
    ok = gameplaySceneAtLevel(text, level, patched, sceneError);
  if (!ok) {
    error = "--level: scene GamePlay.json: " + sceneError;
    return false;
  }
  engine.addSceneDocument("GamePlay", std::move(patched));
  try {
    engine.loadSceneNow("GamePlay");
  } catch (...) {
    // The patched document has to go on the throwing path too, or a later load of GamePlay could
    // still find it.
    engine.removeSceneSource("GamePlay");
    throw;
  }
  engine.removeSceneSource("GamePlay");
  return true;
}

}  // namespace snow
