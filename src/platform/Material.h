// A material: a named colour with an optional texture name. Scenes declare
// their materials by name; renderers hold shared references to them.
#pragma once

#include <memory>
#include <string>

#include "platform/Math.h"

namespace snow {

struct Material {
  std::string name;
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;  // empty: plain colour
  float emission = 0.0f;  // 0..1, glow for lamps and fire
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace snow
