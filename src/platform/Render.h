// What the renderer draws: mesh renderers with material lists (plain and
// skinned), cameras and lights. The renderer (render/) takes a list of these
// each frame and never reaches into behaviours.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/TypeRegistry.h"

namespace snow {

class MeshRenderer : public Component {
 public:
  static void describe(TypeBuilder<MeshRenderer>& t);
  // The first material, and replacing it.
  MaterialRef material() const { return materials.empty() ? nullptr : materials.front(); }
  void setMaterial(MaterialRef m);
  const std::vector<MaterialRef>& getMaterials() const { return materials; }
  void setMaterials(std::vector<MaterialRef> list) { materials = std::move(list); }

  // Primitive shape: "cube", "sphere", "cylinder", "plane", "cone", "capsule".
  std::string mesh = "cube";
  std::vector<MaterialRef> materials;
  bool castShadows = true;
};

// Same contract; the skinned mesh follows its bones (child objects).
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  static void describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

class Camera : public Component {
 public:
  static void describe(TypeBuilder<Camera>& t);
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  Vec4 clearColor{0.62f, 0.72f, 0.82f, 1.0f};
  int depth = 0;  // higher renders later
};

class Light : public Component {
 public:
  static void describe(TypeBuilder<Light>& t);
  int kind = 0;  // 0 directional, 1 point, 2 spot
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
};

}  // namespace snow
