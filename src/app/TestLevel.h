// Starting the gameplay scene straight at one level (--level N): the scene
// file's level loader is switched to its test mode with that level before
// the scene is created, so the loader itself sets the level to play.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace snow {

// Sets the LevelManager of the parsed gameplay scene `scene` to test mode
// and `level`; false (with `error`) when it is not a scene object or has
// no LevelManager.
bool setGameplayTestLevel(nlohmann::json& scene, int level, std::string& error);

}  // namespace snow
