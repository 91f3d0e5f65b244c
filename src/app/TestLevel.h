// Starting the gameplay scene straight at one level (--level N): the scene
// file's level loader is switched to its test mode with that level before
// the scene is created, so the loader itself sets the level to play.
#pragma once

#include <string>

namespace snow {

// Returns the gameplay scene JSON `sceneJson` with its LevelManager set to
// test mode and `level`; on failure (not JSON, no LevelManager) returns an
// empty string and sets `error`.
std::string gameplaySceneAtLevel(const std::string& sceneJson, int level, std::string& error);

}  // namespace snow
