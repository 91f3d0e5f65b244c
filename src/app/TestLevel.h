// Starting the gameplay scene straight at one level (--level N): the scene
// file's level loader is switched to its test mode with that level before
// the scene is created, so the loader itself sets the level to play.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace snow {

class Engine;

// Parses the gameplay scene JSON `sceneJson` into `scene` with its
// LevelManager set to test mode and `level`; on failure (not JSON, no
// LevelManager) returns false and sets `error`. The scene is built from
// this document: the file is parsed once.
bool gameplaySceneAtLevel(const std::string& sceneJson, int level, nlohmann::json& scene, std::string& error);

// Loads a run's first scene: `scene`, or with `level` > 0 the gameplay
// scene of `contentDir` at that level in test mode (only this first load:
// a restart or the next level reads the scene file as it is and follows
// activeLevel). The desktop program and the page both start through here.
// Returns false with `error` when the gameplay file cannot be read or has
// no level loader; a scene that does not load throws SceneError.
bool loadFirstScene(Engine& engine, const std::string& contentDir, const std::string& scene, int level,
                    std::string& error);

}  // namespace snow
