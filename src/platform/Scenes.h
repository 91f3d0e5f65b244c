// Scene management as behaviours see it: load a scene by name (replacing the
// current one at the end of the frame) and the name of the loaded scene.
#pragma once

#include <string>

namespace snow {

class Scenes {
 public:
  virtual ~Scenes() = default;
  // Requests a load of content/scenes/NAME.json; it happens at the end of the
  // current frame. A later request in the same frame wins.
  virtual void loadScene(const std::string& name) = 0;
  // Name of the scene that is loaded now.
  virtual const std::string& activeSceneName() const = 0;
};

}  // namespace snow
