// Reads a scene file (JSON) into scene objects, validating everything it
// reads: an unknown key, type, field, operation or tag, a wrong value or a
// dangling reference stops the load with one message naming the file, the
// object path and the field:
//   scene GamePlay.json: object /Level3/Fire: field gpm: no object at path /GamePlayManagr
//
// File layout:
//   { "tags": [...extra tags...],
//     "materials": { "name": {"color": [r,g,b,a], "texture": "", "emission": 0} },
//     "objects": [ { "name", "tag", "active", "position", "rotation" (Euler
//                    degrees), "scale", "components": [ {"type", "enabled",
//                    ...fields} ], "children": [...] } ] }
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

namespace snow {

class World;

// The largest scene file read (the shipped GamePlay.json is 1.3 MB), and
// the deepest nesting of JSON containers in one: two a level of objects
// (the object and its children list) for kMaxObjectDepth levels, and room
// for an object's components and their list fields.
constexpr size_t kMaxSceneBytes = 16u << 20;
constexpr int kMaxObjectDepth = 256;
constexpr int kMaxSceneJsonDepth = 2 * kMaxObjectDepth + 8;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Tags every scene may use; a scene adds its own under "tags".
const std::vector<std::string>& builtInTags();

class SceneLoader {
 public:
  SceneLoader(const TypeRegistry& types, World& world) : types_(types), world_(world) {}
  // Builds the objects of `text` (file label for messages). `kept` are the
  // objects that survive from earlier scenes; references may name them.
  // Throws SceneError.
  std::vector<std::unique_ptr<SceneObject>> load(const std::string& fileLabel, const std::string& text,
                                                 const std::vector<SceneObject*>& kept = {});
  // The same from a scene already parsed (as the loader's own strict reader
  // parses it), so a caller that had to read the JSON itself does not have
  // it parsed twice.
  std::vector<std::unique_ptr<SceneObject>> load(const std::string& fileLabel, const nlohmann::json& doc,
                                                 const std::vector<SceneObject*>& kept = {});

 private:
  const TypeRegistry& types_;
  World& world_;
};

}  // namespace snow
