/*
 * Binds scene field names to the members of renderers, cameras and lights, and swaps a mesh's
 * first material. Scene data depends on the quoted names, so a member can be renamed but its
 * string must stay.
 */
#include "platform/Render.h"

namespace snow {

// Replaces only the first slot and creates it if the list is empty; with three materials, the
// second and third stay.
void MeshRenderer::setMaterial(MaterialRef m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials.front() = std::move(m);
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows);
}

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.field("mesh", &SkinnedMeshRenderer::mesh)
      .field("materials", &SkinnedMeshRenderer::materials)
      .field("castShadows", &SkinnedMeshRenderer::castShadows);
}

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("clearColor", &Camera::clearColor)
      .field("depth", &Camera::depth);
}

void Light::describe(TypeBuilder<Light>& t) {
  t.field("kind", &Light::kind)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range);
}

}  // namespace snow
